/*
 * Turns the start screen's data file into checked values. Load and Parse differ only in where the
 * text comes from: both hand a DataFile to Read, which checks each field as it takes it, so a
 * StartSettings is returned only when all of them have passed.
 */
#include "menus/StartSettings.h"

#include <algorithm>

#include "progress/DataFile.h"

namespace Start {
namespace {

constexpr size_t kMaxAddress = 2000;
constexpr std::string_view kSecureScheme = "https://";

// Only a secure web page: no other scheme, a host, and nothing a shell or a browser bar would read as
// more than one address.
std::string SecureAddress(const Global::JsonField& f) {
    const std::string address = f.NonEmptyString(kMaxAddress);
    // Fail has to end the read here: an address shorter than the scheme would put the start of the
    // substr below out of range.
    if (address.rfind(kSecureScheme, 0) != 0) f.Fail("must be an https:// address, is \"" + address + "\"");
    const std::string rest = address.substr(kSecureScheme.size());
    // Without a path, query or fragment this is npos and the whole rest is the host; a rest of
    // "/privacy" gives 0, an empty host.
    const size_t hostEnd = rest.find_first_of("/?#");
    if (rest.substr(0, hostEnd).empty()) f.Fail("must name a host");
    // Unsigned, because the bytes of non-ASCII letters would be negative in a signed char and
    // count as control characters.
    for (unsigned char c : address)
        if (c <= ' ' || c == 0x7f || c == '"' || c == '\\')
            f.Fail("must not hold spaces, quotes or control characters");
    return address;
}

StartSettings Read(const Global::DataFile& file, const std::vector<std::string>& mapScenes) {
    const Global::JsonField root = file.root();
    StartSettings s;
    s.privacyPolicy = SecureAddress(root["privacyPolicy"]);
    const Global::JsonField backdrop = root["backdrop"];
    s.backdropScene = backdrop["scene"].NonEmptyString(40);
    if (std::find(mapScenes.begin(), mapScenes.end(), s.backdropScene) == mapScenes.end())
        backdrop["scene"].Fail("names no map of data/maps.json: \"" + s.backdropScene + "\"");
    s.backdropOrthographicSize = backdrop["orthographicSize"].Float(1.0f, 20.0f);
    s.coolDown = backdrop.Int("coolDown", 1, 1, 60);
    return s;
}

}  // namespace

StartSettings StartSettings::Load(const std::filesystem::path& path, const std::string& source,
                                  const std::vector<std::string>& mapScenes) {
    return Read(Global::DataFile::Read(path, source), mapScenes);
}

StartSettings StartSettings::Parse(const std::string& text, const std::string& source,
                                   const std::vector<std::string>& mapScenes) {
    return Read(Global::DataFile::Parse(text, source), mapScenes);
}

}  // namespace Start
