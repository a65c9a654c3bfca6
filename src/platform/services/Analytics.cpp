/*
 * Turns the analytics enums into text by using each enumerator's number as an index into a table,
 * so a table must keep its enum's order and length: GAAdAction::Show is 2 and gives "Show".
 * EnumNames picks the table by the pointer's type alone and never reads the pointer.
 */
#include "platform/services/Analytics.h"

namespace br {
namespace {
const char* const kStatus[] = {"Undefined", "Start", "Complete", "Fail"};
const char* const kAction[] = {"Undefined",      "Clicked", "Show",  "FailedShow",
                               "RewardReceived", "Request", "Loaded"};
const char* const kType[] = {"Undefined",    "Video",     "RewardedVideo", "Playable",
                             "Interstitial", "OfferWall", "Banner"};
} // namespace

std::span<const char* const> EnumNames(GAProgressionStatus*) {
    return kStatus;
}
std::span<const char* const> EnumNames(GAAdAction*) {
    return kAction;
}
std::span<const char* const> EnumNames(GAAdType*) {
    return kType;
}
const char* NameOf(GAProgressionStatus v) {
    return kStatus[static_cast<int>(v)];
}
const char* NameOf(GAAdAction v) {
    return kAction[static_cast<int>(v)];
}
const char* NameOf(GAAdType v) {
    return kType[static_cast<int>(v)];
}

} // namespace br
