/*
 * Checks the reading of JSON data files, from raw text to single typed values. DataFile::Parse
 * takes text and a label, DataFile::Read takes a path and an optional label, and both refuse input
 * that is malformed, too deep or too large. The JsonField from root() is then followed by name or
 * index, and each step extends the path that error messages show after the label. Broken input
 * goes through ErrorOf, which turns the exception into text for comparison. Tests that need real
 * files write them into a temporary folder made for that test.
 */
#include "progress/DataFile.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <fstream>
#include <functional>

#include "engine/core/Error.h"
#include "progress/JsonField.h"

using Global::DataFile;
using Global::JsonField;

namespace {

// The message of the engine::Error the call throws; any other exception fails the test.
std::string ErrorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const engine::Error& e) {
        return e.what();
    } catch (const std::exception& e) {
        // Recorded as a failure of its own, so a foreign exception is reported even where the
        // caller compares only part of the text.
        ADD_FAILURE() << "an exception other than engine::Error escaped: " << e.what();
        return "<other exception>";
    }
    return "<no error>";
}

// Gives depth arrays inside one another: Nested(2) is "[[]]".
std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// Gives each test its own folder, made before the test body and deleted with its contents
// afterwards.
class DataFileTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "quillmoor-data-XXXXXX").string();
        // mkdtemp replaces the XXXXXX inside the string's own buffer, so pattern holds the real
        // folder name only after this call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        _dir = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        // With an error code passed in, a failed deletion is ignored instead of thrown out of the
        // clean-up.
        std::filesystem::remove_all(_dir, ec);
    }
    std::filesystem::path Write(const std::string& name, const std::string& text) {
        // The stream is a temporary, closed at the end of this statement, so the text is written
        // out before the caller reads the file. Binary mode keeps the byte count exact, which the
        // size test relies on.
        std::ofstream(_dir / name, std::ios::binary) << text;
        return _dir / name;
    }
    std::filesystem::path _dir;
};

TEST_F(DataFileTest, BrokenDocumentsNameTheFile) {
    struct Case {
        const char* text;
        const char* expected;  // the message starts with this
    };
    // Lines and columns count from 1. The first text has its stray brace as the 9th character; the
    // second is 7 characters long, so its missing end is reported at column 8. The number 1e400 is
    // well formed but too large for a double, and its message carries no position.
    const Case cases[] = {
        {"{\"a\": 1,}", "data/x.json: parse error at line 1, column 9: syntax error while parsing object key"},
        {"{\"a\": 1", "data/x.json: parse error at line 1, column 8: syntax error while parsing object"},
        {"", "data/x.json: parse error at line 1, column 1: syntax error while parsing value"},
        {"{}\n {}", "data/x.json: parse error at line 2, column 2: syntax error while parsing value"},
        {"{\"a\": \"\xff\"}",
         "data/x.json: parse error at line 1, column 8: syntax error while parsing value - "
         "invalid string: ill-formed UTF-8 byte"},
        {"[tru]", "data/x.json: parse error at line 1, column 5: syntax error while parsing value - invalid literal"},
        {"[1e400]", "data/x.json: number overflow parsing '1e400'"},
    };
    for (const Case& c : cases) {
        const std::string message = ErrorOf([&] { DataFile::Parse(c.text, "data/x.json"); });
        EXPECT_EQ(message.rfind(c.expected, 0), 0u) << c.text << " gave: " << message;
    }
}

TEST_F(DataFileTest, AKeyTwiceInOneObjectIsRefusedWithItsPath) {
    // The path leads to the repeated key, and a top-level array starts it with a bare index, as in
    // "[1].b.c". In the last case "p" stands between the two "o" keys, so repeats are found even
    // when they are not neighbours.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({"a": 1, "a": 2})", "d.json: a: appears twice in its object"},
        {R"({"x": [{"k": 1}, {"k": 1, "k": 2}]})", "d.json: x[1].k: appears twice in its object"},
        {R"([[1, 2], {"b": {"c": [], "c": {}}}])", "d.json: [1].b.c: appears twice in its object"},
        {R"({"m": {"n": [0, [1, {"o": 1, "p": 2, "o": 3}]]}})", "d.json: m.n[1][1].o: appears twice in its object"},
    };
    for (const auto& [text, message] : cases)
        EXPECT_EQ(ErrorOf([&] { DataFile::Parse(text, "d.json"); }), message) << text;
    // The same name in different objects is fine.
    EXPECT_NO_THROW(DataFile::Parse(R"({"a": {"k": 1}, "b": {"k": 2}, "c": [{"k": 3}, {"k": 4}], "k": 5})", "d.json"));
}

TEST_F(DataFileTest, OnlyKnownFieldsArePassed) {
    const DataFile file = DataFile::Parse(R"({"items": [{"name": "a", "prize": 3}]})", "o.json");
    EXPECT_NO_THROW(file.root().Only({"items"}));
    // "prize" stands for a slip in typing "price". Refusing it by name keeps such a field from
    // being passed over silently, and the known names are listed in the order given to Only.
    EXPECT_EQ(ErrorOf([&] {
                  file.root()["items"][0].Only({"name", "price"});
              }),
              "o.json: items[0].prize: is not a known field (known: name, price)");
    EXPECT_EQ(ErrorOf([&] { file.root()["items"].Only({"name"}); }), "o.json: items: must be an object, is an array");
}

TEST_F(DataFileTest, NestingIsLimitedToSixtyFourLevels) {
    EXPECT_NO_THROW(DataFile::Parse(Nested(64), "deep.json"));
    EXPECT_EQ(ErrorOf([] { DataFile::Parse(Nested(65), "deep.json"); }), "deep.json: nested deeper than 64 levels");
    // Builds 65 objects inside one another around the number 1, to show that braces count towards
    // the limit as brackets do.
    std::string objects;
    for (int i = 0; i < 65; ++i) objects += "{\"a\":";
    objects += "1" + std::string(65, '}');
    EXPECT_EQ(ErrorOf([&] { DataFile::Parse(objects, "deep.json"); }), "deep.json: nested deeper than 64 levels");
    // Far deeper input is refused the same way, without building any of it.
    EXPECT_EQ(ErrorOf([] { DataFile::Parse(std::string(500000, '['), "deep.json"); }),
              "deep.json: nested deeper than 64 levels");
}

TEST_F(DataFileTest, SizeIsLimitedToOneMebibyte) {
    // Two quotes and MaxBytes - 2 letters make exactly 1048576 bytes, the largest size accepted.
    // The space added below is harmless in JSON, so only the size can be the reason for refusal.
    const std::string pad = "\"" + std::string(DataFile::MaxBytes - 2, 'x') + "\"";
    EXPECT_NO_THROW(DataFile::Parse(pad, "big.json"));
    EXPECT_EQ(ErrorOf([&] { DataFile::Parse(pad + " ", "big.json"); }),
              "big.json: is 1048577 bytes, more than the 1048576 bytes a data file may have");
    const auto path = Write("big.json", pad + " ");
    EXPECT_EQ(ErrorOf([&] { DataFile::Read(path, "data/big.json"); }),
              "data/big.json: is 1048577 bytes, more than the 1048576 bytes a data file may have");
}

TEST_F(DataFileTest, FileProblemsNameTheFile) {
    EXPECT_EQ(
        ErrorOf([&] { DataFile::Read(_dir / "none.json", "data/none.json"); }).rfind("data/none.json: cannot open", 0),
        0u);
    // The folder exists, so this is told apart from a path that cannot be opened.
    EXPECT_EQ(ErrorOf([&] { DataFile::Read(_dir, "data/folder"); }), "data/folder: is not a regular file");
    // Without a name the path as given is used.
    const auto path = Write("bad.json", "{");
    EXPECT_EQ(ErrorOf([&] { DataFile::Read(path); }).rfind(path.string() + ": parse error at line 1", 0), 0u);
}

TEST_F(DataFileTest, ReadsAGoodFile) {
    const auto path = Write("good.json", R"({"name": "Hexagon", "count": 6, "around": true, "pose": [1.5, 2]})");
    DataFile file = DataFile::Read(path, "data/good.json");
    EXPECT_EQ(file.source(), "data/good.json");
    const JsonField root = file.root();
    EXPECT_EQ(root["name"].String(), "Hexagon");
    // 6 is accepted with an upper bound of 6, so the bounds are inclusive.
    EXPECT_EQ(root["count"].Int(0, 6), 6);
    EXPECT_TRUE(root["around"].Bool());
    EXPECT_FLOAT_EQ(root["pose"][0].Float(), 1.5f);
    EXPECT_FLOAT_EQ(root["pose"][1].Float(), 2.0f);  // an integer is a number too
}

TEST_F(DataFileTest, FieldErrorsNameTheFileAndThePath) {
    // The first map holds good values, refused only by the type or bounds a case asks for. The
    // second holds wrong types and empty values, the third numbers that are too large or too
    // small.
    const DataFile file = DataFile::Parse(R"({
        "maps": [
            {"name": "A", "count": 6, "size": 1.5, "flag": true, "list": [1, 2]},
            {"name": "", "count": 6.5, "size": "big", "flag": 1, "list": {}, "deep": {"inner": [0, "x"]}},
            {"count": 99, "big": 99999999999999999999, "neg": -3000000000}
        ]
    })",
                                          "data/maps.json");
    const JsonField root = file.root();
    const JsonField m0 = root["maps"][0], m1 = root["maps"][1], m2 = root["maps"][2];
    struct Case {
        // Kept as a function so that the read happens inside ErrorOf, not while the table is being
        // built.
        std::function<void()> read;
        std::string expected;
    };
    // A bound left at the end of the int32 range is not mentioned: Int(7) says "at least 7". The
    // number of twenty nines does not fit 64 bits and is seen as the floating value 1e+20, hence
    // "must be an integer", while -3000000000 stays an integer and fails on range. In the forms
    // with a name, the fallback comes before the bounds, and a value that is present is still
    // checked against them.
    const std::vector<Case> cases = {
        {[&] { root["levels"]; }, "data/maps.json: levels: is missing"},
        {[&] { root["maps"][3]; }, "data/maps.json: maps[3]: is missing"},
        {[&] { root["maps"]["name"]; }, "data/maps.json: maps: must be an object, is an array"},
        {[&] { m0["name"][0]; }, "data/maps.json: maps[0].name: must be an array, is a string"},
        {[&] { m0["count"].String(); }, "data/maps.json: maps[0].count: must be a string, is an integer"},
        {[&] { m0["count"].Int(0, 4); }, "data/maps.json: maps[0].count: must be between 0 and 4, is 6"},
        {[&] { m0["count"].Int(7); }, "data/maps.json: maps[0].count: must be at least 7, is 6"},
        {[&] { m0["count"].Int(std::numeric_limits<int32_t>::min(), 5); },
         "data/maps.json: maps[0].count: must be at most 5, is 6"},
        {[&] { m0["size"].Float(0.0f, 1.0f); }, "data/maps.json: maps[0].size: must be between 0.0 and 1.0, is 1.5"},
        {[&] { m0["list"].Elements(3); }, "data/maps.json: maps[0].list: must hold at least 3 entries, holds 2"},
        {[&] { m0["list"].Elements(0, 1); }, "data/maps.json: maps[0].list: must hold at most 1 entry, holds 2"},
        {[&] { m1["name"].NonEmptyString(); }, "data/maps.json: maps[1].name: must not be empty"},
        {[&] { m0["name"].NonEmptyString(0); }, "data/maps.json: maps[0].name: must be at most 0 characters long"},
        {[&] { m1["count"].Int(); }, "data/maps.json: maps[1].count: must be an integer, is 6.5"},
        {[&] { m1["size"].Float(); }, "data/maps.json: maps[1].size: must be a number, is a string"},
        {[&] { m1["flag"].Bool(); }, "data/maps.json: maps[1].flag: must be true or false, is 1"},
        {[&] { m1["list"].Elements(); }, "data/maps.json: maps[1].list: must be an array, is an object"},
        {[&] { m1["deep"]["inner"][1].Int(); },
         "data/maps.json: maps[1].deep.inner[1]: must be an integer, is a string"},
        {[&] { m2["name"]; }, "data/maps.json: maps[2].name: is missing"},
        {[&] { m2["big"].Int(); }, "data/maps.json: maps[2].big: must be an integer, is 1e+20"},
        {[&] { m2["neg"].Int(); },
         "data/maps.json: maps[2].neg: must be between -2147483648 and 2147483647, is -3000000000"},
        {[&] { m0.Int("count", 0, 0, 5); }, "data/maps.json: maps[0].count: must be between 0 and 5, is 6"},
        {[&] { m0.String("count", "x"); }, "data/maps.json: maps[0].count: must be a string, is an integer"},
        {[&] { root["maps"].Int("count", 1); }, "data/maps.json: maps: must be an object, is an array"},
        {[&] { root.Fail("has no map"); }, "data/maps.json: has no map"},
    };
    for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.read), c.expected);
}

// Each type is read once with the member present and once without it. A present member of the
// wrong type is an error, not a reason to fall back, as the table above shows.
TEST_F(DataFileTest, OptionalMembersFallBackOnlyWhenAbsent) {
    const DataFile file = DataFile::Parse(R"({"a": 3, "s": "x", "f": 0.5, "b": false})", "o.json");
    const JsonField root = file.root();
    EXPECT_EQ(root.Int("a", 7), 3);
    EXPECT_EQ(root.Int("z", 7), 7);
    EXPECT_EQ(root.String("s", "d"), "x");
    EXPECT_EQ(root.String("z", "d"), "d");
    EXPECT_FLOAT_EQ(root.Float("f", 2.0f), 0.5f);
    EXPECT_FLOAT_EQ(root.Float("z", 2.0f), 2.0f);
    // The stored false has to win over a fallback of true, so a false value must not be taken for
    // an absent one.
    EXPECT_FALSE(root.Bool("b", true));
    EXPECT_TRUE(root.Bool("z", true));
    EXPECT_TRUE(root.Has("a"));
    EXPECT_FALSE(root.Has("z"));
    // The keys come back in alphabetical order, although the document writes them as a, s, f, b.
    EXPECT_EQ(root.Keys(), (std::vector<std::string>{"a", "b", "f", "s"}));
}

// Elements taken out of the array still know where they came from, so an error in one of them can
// name its full path.
TEST_F(DataFileTest, ElementsCarryTheirPaths) {
    const DataFile file = DataFile::Parse(R"({"items": [{"v": 1}, {"v": 2}]})", "e.json");
    const auto items = file.root()["items"].Elements();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1].path(), "items[1]");
    EXPECT_EQ(items[1]["v"].path(), "items[1].v");
    EXPECT_EQ(items[1]["v"].Int(), 2);
}

}  // namespace
