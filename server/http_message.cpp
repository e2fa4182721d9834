#include "server/http_message.h"

#include "server/wire_format.h"

#include <nlohmann/json.hpp>

#include <strings.h>

namespace server {

const std::string* HttpRequest::header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (key.size() == name.size() && strncasecmp(key.data(), name.data(), name.size()) == 0) return &value;
    }
    return nullptr;
}

std::optional<std::string> HttpRequest::queryParameter(std::string_view name) const {
    std::string_view rest = query;
    while (!rest.empty()) {
        size_t amp = rest.find('&');
        std::string_view pair = rest.substr(0, amp);
        size_t equals = pair.find('=');
        std::string_view key = pair.substr(0, equals);
        if (key == name) {
            std::string value(equals == std::string_view::npos ? std::string_view() : pair.substr(equals + 1));
            for (char& c : value) {
                if (c == '+') c = ' ';
            }
            return percentDecode(value);
        }
        if (amp == std::string_view::npos) break;
        rest.remove_prefix(amp + 1);
    }
    return std::nullopt;
}

void reject(HttpResponse& response, Rejection rejection) {
    response.status = httpStatusFor(rejection.reason);
    nlohmann::json body = {{"error", reasonName(rejection.reason)}, {"detail", rejection.detail}};
    response.setContent(body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), "application/json");
    response.rejection = std::move(rejection);
}

}  // namespace server
