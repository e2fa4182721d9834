#pragma once
// Unix seconds and UTC calendar days.

#include <cstdint>
#include <string>

namespace server {

int64_t systemUnixSeconds();
// "YYYY-MM-DD" of the UTC day that holds `unixSeconds`.
std::string utcDay(int64_t unixSeconds);

}  // namespace server
