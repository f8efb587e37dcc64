#pragma once
#include <string>

namespace Firestore {

// A document field holding a moment, as the document service writes it: {"timestampValue": "2021-01-05T08:30:00Z"}.
struct TimeStampValue {
    std::string timestampValue;
};

}  // namespace Firestore
