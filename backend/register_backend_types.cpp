/*
 * Makes the client component known to the type registry by name, with its address as a field and
 * statistics submission as an operation.
 */
#include "backend/register_backend_types.h"

#include "backend/shredder_api_client.h"
#include "engine/core/reflection.h"

namespace ShredderGame {

void registerBackendTypes(engine::TypeRegistry& registry) {
    registry.add<ShredderApiClient>("ShredderApiClient")
        .field("url", &ShredderApiClient::url)
        .operation("SubmitStats", &ShredderApiClient::SubmitStats);
}

}  // namespace ShredderGame
