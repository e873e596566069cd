/*
 * Gives every analytics call an empty body: callers still evaluate their arguments, but nothing is
 * stored, sent or checked.
 */
#include "common/GoogleAnalytics.h"

void GoogleAnalytics::setTrackUncaughtExceptions(bool) {}
void GoogleAnalytics::setDispatchInterval(int) {}
void GoogleAnalytics::setTrackerWithTrackingId(const std::string&) {}
void GoogleAnalytics::setCustomDimension(int, const std::string&) {}
void GoogleAnalytics::sendScreen(const std::string&) {}
void GoogleAnalytics::sendEvent(const std::string&, const std::string&, const std::string&, int) {}
