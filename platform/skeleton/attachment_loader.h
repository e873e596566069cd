// Resolves attachments to atlas regions while a skeleton file is read.
#pragma once

#include <string>

#include "platform/ref.h"

namespace lumen {

class Atlas;
struct Attachment;

class AtlasAttachmentLoader : public Ref {
public:
    // A loader on an atlas (retained); null atlas: attachments get no region
    // (enough to list a skeleton's contents or compute its geometry).
    static AtlasAttachmentLoader* create(Atlas* atlas);
    ~AtlasAttachmentLoader() override;

    Atlas* getAtlas() const { return _atlas; }
    // Finds the attachment's region by its path; false with a message when
    // the atlas lacks it.
    bool resolve(Attachment& attachment, std::string& error) const;

private:
    AtlasAttachmentLoader() = default;
    Atlas* _atlas = nullptr;
};

} // namespace lumen
