#pragma once
#include "news/StringValue.h"
#include "news/TimeStampValue.h"

namespace Firestore {

// The fields of one news note.
struct Fields {
    StringValue text;
    TimeStampValue date;
};

}  // namespace Firestore
