#pragma once
// A TCP port on 127.0.0.1 that was free a moment ago, for servers started by the tests.

namespace server_test {

int freeLoopbackPort();

}  // namespace server_test
