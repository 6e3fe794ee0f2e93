#include "platform/render/mesh.h"

namespace ember {
EMBER_REGISTER_DATA_ASSET(Mesh);
}  // namespace ember
