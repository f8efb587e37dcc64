#pragma once
#include <string>

namespace Firestore {

// A document field holding text, as the document service writes it: {"stringValue": "..."}.
struct StringValue {
    std::string stringValue;
};

}  // namespace Firestore
