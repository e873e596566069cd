/*
 * Links attachments to regions of one atlas by path, storing plain pointers that stay valid only
 * while the atlas lives.
 */
#include "platform/skeleton/attachment_loader.h"

#include "platform/skeleton/atlas.h"
#include "platform/skeleton/skeleton_data.h"

namespace lumen {

AtlasAttachmentLoader* AtlasAttachmentLoader::create(Atlas* atlas)
{
    auto* loader = new AtlasAttachmentLoader();
    loader->_atlas = atlas;
    // Balanced by the release in the destructor.
    if (atlas)
        atlas->retain();
    loader->autorelease();
    return loader;
}

AtlasAttachmentLoader::~AtlasAttachmentLoader()
{
    if (_atlas)
        _atlas->release();
}

bool AtlasAttachmentLoader::resolve(Attachment& attachment, std::string& error) const
{
    // Without an atlas this succeeds and leaves attachment.region as it was.
    if (!_atlas)
        return true;
    attachment.region = _atlas->findRegion(attachment.path);
    if (!attachment.region) {
        error = "region '" + attachment.path + "' not found in atlas '" + _atlas->getName() + "'";
        return false;
    }
    return true;
}

} // namespace lumen
