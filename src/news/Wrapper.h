#pragma once
#include <string>
#include <vector>

#include "news/FirestoreResponse.h"

namespace Global {
class JsonField;
}

namespace Firestore {

// The envelope of a news reply: the notes of the "Notes" collection, in the order the service sent them.
struct Wrapper {
    std::vector<FirestoreResponse> documents;

    // Maps a parsed reply by member name; members it does not know are ignored, and a reply without
    // `documents` holds no notes. Anything of another shape throws engine::Error naming the field,
    // "news reply: documents[1].fields.date.timestampValue: is missing".
    static Wrapper FromJson(const Global::JsonField& root);
    // Parses the text first; syntax errors, nesting and size are reported the same way.
    static Wrapper FromText(const std::string& json, const std::string& source);
};

}  // namespace Firestore
