/*
 * Maps a JSON news reply to plain note records, copying the strings out of the parsed document. A
 * single malformed entry throws, so the caller gets the whole list or none of it.
 */
#include "news/Wrapper.h"

#include "progress/DataFile.h"
#include "progress/JsonField.h"

namespace Firestore {

Wrapper Wrapper::FromJson(const Global::JsonField& root) {
    // Has is false for a non-object, so without this test an array would pass as a reply without
    // notes.
    if (!root.IsObject()) root.Fail("must be an object, is " + Global::JsonField::Describe(root.json()));
    Wrapper wrapper;
    if (!root.Has("documents")) return wrapper;
    for (const Global::JsonField& entry : root["documents"].Elements()) {
        FirestoreResponse note;
        note.name = entry["name"].String();
        const Global::JsonField fields = entry["fields"];
        note.fields.text.stringValue = fields["text"]["stringValue"].String();
        note.fields.date.timestampValue = fields["date"]["timestampValue"].String();
        wrapper.documents.push_back(std::move(note));
    }
    return wrapper;
}

Wrapper Wrapper::FromText(const std::string& json, const std::string& source) {
    const Global::DataFile file = Global::DataFile::Parse(json, source);
    return FromJson(file.root());
}

}  // namespace Firestore
