#pragma once
#include "platform/services/AdMediation.h"

namespace br {

// The mediation revenue report: the debug line, the attribution record and the cloud event
// "ad_impression" (skipped for networks that report their own revenue, and, when asked, until
// the analytics start has finished).
void ReportMaxRevenue(const MaxAdInfo& info, bool onlyWhenAnalyticsReady);

} // namespace br
