// The server reaching into the program, which check_layers.cmake must refuse; its own
// headers and the protocol's pass.
#include "http_reply.h"
#include "protocol/sync_messages.h"
#include "services/storage_keys.h"
