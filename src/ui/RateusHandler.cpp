/*
 * Answers the star panel's buttons: one path reports the chosen stars, the others close or swap
 * panels and schedule SetRatePref, which stores the done mark. The delayed calls name that method
 * as text, so renaming it means changing each string as well.
 */
#include "ui/RateusHandler.h"

#include "platform/engine/TypeRegistry.h"
#include "platform/store/PlayerPrefs.h"
#include "telemetry/DecimalText.h"
#include "telemetry/Firebasecall.h"

namespace br {

void RateusHandler::Register(TypeBuilder<RateusHandler>& t) {
    t.Field("Rateus", &RateusHandler::Rateus);
    t.Field("googlepanel", &RateusHandler::googlepanel);
    t.Method("Ratingnum", &RateusHandler::Ratingnum);
    t.Method("hiderate", &RateusHandler::hiderate);
    t.Method("showwin", &RateusHandler::showwin);
    t.Method("Senderatevent", &RateusHandler::Senderatevent);
    t.Method("Senderateventt", &RateusHandler::Senderateventt);
    t.Method("SetRatePref", &RateusHandler::SetRatePref);
}

void RateusHandler::Ratingnum(int starnum) {
    // The level is read from Firebasecall's static value at the moment of the call, and starnum
    // goes in unchecked: 5 stars end the name in "_RateNumber_5".
    Firebasecall::Instance.Call(&Firebasecall::Event, "F_Rate_Value_" +
                                                          DecimalText(Firebasecall::rateUs_value) +
                                                          "_RateNumber_" + std::to_string(starnum));
}

void RateusHandler::hiderate() {
    Rateus.With([](GameObject& o) { o.SetActive(false); });
    Invoke("SetRatePref", 1);
}

void RateusHandler::showwin() {
    Rateus.With([](GameObject& o) { o.SetActive(false); });
    googlepanel.With([](GameObject& o) { o.SetActive(true); });
    Invoke("SetRatePref", 1);
}

void RateusHandler::Senderatevent() {
    Invoke("SetRatePref", 1.5f);
}
void RateusHandler::Senderateventt() {
    Invoke("SetRatePref", 1.5f);
}

void RateusHandler::SetRatePref() {
    // The stored value is a constant, so several pending calls leave the same result as one.
    PlayerPrefs::SetInt("RateUs", 1);
}

} // namespace br
