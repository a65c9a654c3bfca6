/*
 * Adds the overlay component types to the registry under their class names. The base is added
 * first, and each concrete view is then added with OverlayView as its second type argument.
 */
#include "platform/services/RegisterServices.h"

#include "platform/engine/TypeRegistry.h"
#include "platform/services/ConsentFormView.h"
#include "platform/services/OverlayView.h"
#include "platform/services/RatingView.h"
#include "platform/services/ServiceInfoView.h"
#include "platform/services/TestAdvertView.h"

namespace br {

void RegisterServicesTypes(TypeRegistry& registry) {
    registry.Add<OverlayView>("OverlayView");
    registry.Add<TestAdvertView, OverlayView>("TestAdvertView");
    registry.Add<ConsentFormView, OverlayView>("ConsentFormView");
    registry.Add<RatingView, OverlayView>("RatingView");
    registry.Add<ServiceInfoView, OverlayView>("ServiceInfoView");
}

} // namespace br
