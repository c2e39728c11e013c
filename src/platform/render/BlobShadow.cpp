/*
 * Keeps the blob in its scene's RenderWorld list from onEnable to onDisable, and registers the
 * size, opacity and offset under their field names.
 */
#include "platform/render/BlobShadow.h"

#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/RenderWorld.h"

namespace hunt {

void BlobShadow::onEnable() { scene().system<RenderWorld>().blobShadows.add(this); }
void BlobShadow::onDisable() { scene().system<RenderWorld>().blobShadows.remove(this); }

HUNT_REGISTER_COMPONENT(BlobShadow) {
    t.field("size", &BlobShadow::size);
    t.field("opacity", &BlobShadow::opacity);
    t.field("offset", &BlobShadow::offset);
}

}  // namespace hunt
