/*
 * Cuts the display text, the day and the id out of a note's raw strings by plain searching, with
 * no check of their format.
 */
#include "news/FirestoreResponse.h"

namespace Firestore {

std::string FirestoreResponse::GetText() const { return fields.text.stringValue; }

std::string FirestoreResponse::GetDate() const {
    const std::string& stamp = fields.date.timestampValue;
    return stamp.substr(0, stamp.find('T'));
}

std::string FirestoreResponse::GetName() const {
    static const std::string marker = "Notes/";
    const size_t at = name.find(marker);
    if (at == std::string::npos) return {};
    // In "docs/Notes/abc" the marker is at 5, so the id starts at 11.
    const size_t from = at + marker.size();
    const size_t to = name.find(marker, from);
    return name.substr(from, to == std::string::npos ? std::string::npos : to - from);
}

}  // namespace Firestore
