#pragma once
// The dashboard page: the summary as JSON inside the page and a script that draws the charts on
// canvases. It loads nothing from the network; the script carries the response's nonce.

#include "server/storage_records.h"

#include <string>

namespace server {

std::string dashboardDataJson(const DashboardSummary& summary, int64_t generatedAt);
std::string dashboardPage(const DashboardSummary& summary, int64_t generatedAt, const std::string& nonce);

}  // namespace server
