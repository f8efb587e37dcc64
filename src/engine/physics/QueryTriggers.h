#pragma once

namespace engine {

// Whether a query reports trigger colliders.
enum class QueryTriggers { Ignore, Collide };

}  // namespace engine
