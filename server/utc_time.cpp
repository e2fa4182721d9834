/*
 * Reads the system clock as whole Unix seconds and formats such seconds as a date, independent of
 * the server's time zone.
 */
#include "server/utc_time.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace server {

int64_t systemUnixSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::string utcDay(int64_t unixSeconds) {
    std::time_t seconds = static_cast<std::time_t>(unixSeconds);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char buffer[48];
    // tm counts years from 1900 and months from 0.
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday);
    return buffer;
}

}  // namespace server
