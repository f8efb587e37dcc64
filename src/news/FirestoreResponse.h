#pragma once
#include <string>

#include "news/Fields.h"

namespace Firestore {

// One news note: a document of the "Notes" collection.
struct FirestoreResponse {
    std::string name;  // the full resource name, ".../documents/Notes/<id>"
    Fields fields;

    std::string GetText() const;
    // The day of the note's timestamp: the part before the first "T" (all of it when there is none).
    std::string GetDate() const;
    // The document id: what follows the first "Notes/" up to a second one; empty when the name has none.
    std::string GetName() const;
};

}  // namespace Firestore
