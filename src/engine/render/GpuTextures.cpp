/*
 * Keeps one entry of GL objects per texture, keyed by address and guarded by a weak pointer.
 * Images go through Handle, which uploads their pixels when the revision moves. Render textures
 * take another path: BindTarget makes the framebuffer and binds it for drawing, Show copies the
 * finished picture to a second texture, and only that second texture is given out by Handle.
 * Without a Show after drawing, users keep the previous picture, or none.
 */
#include "engine/render/GpuTextures.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "engine/core/Error.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// Works on whatever is bound to GL_TEXTURE_2D, so the texture has to be bound first. Only level 0
// is ever filled here; GL's default minifying filter expects mipmaps and would leave such a
// texture incomplete.
void SetFilter(const Texture& t) {
    const GLint f = t.filter == Texture::Filter::Point ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

}  // namespace

GpuTextures::~GpuTextures() {
    for (auto& [key, e] : _entries) {
        // Textures may outlive this object, and their handles would otherwise name deleted GL
        // textures.
        if (auto t = e.texture.lock()) t->nativeHandle = 0;
        Free(e);
    }
}

void GpuTextures::Free(Entry& e) {
    if (e.framebuffer) glDeleteFramebuffers(1, &e.framebuffer);
    if (e.depthBuffer) glDeleteRenderbuffers(1, &e.depthBuffer);
    if (e.color) glDeleteTextures(1, &e.color);
    if (e.shown) glDeleteTextures(1, &e.shown);
    // Zero means "not made yet" to the other methods, so a freed entry can be filled again and
    // freeing it twice does no harm.
    e.framebuffer = e.depthBuffer = e.color = e.shown = 0;
}

// A freshly inserted entry has an expired weak pointer, so a first request and a reused address
// take the same path. The stale entry's GL names are deleted before it is reset, since nothing
// else records them.
GpuTextures::Entry& GpuTextures::Find(const std::shared_ptr<Texture>& texture) {
    Entry& e = _entries[texture.get()];
    if (e.texture.expired() || e.texture.lock() != texture) {
        // A new texture at the address of one that is gone.
        Free(e);
        e = Entry{};
        e.texture = texture;
    }
    return e;
}

uint32_t GpuTextures::Handle(const std::shared_ptr<Texture>& texture) {
    if (!texture) return 0;
    if (auto target = std::dynamic_pointer_cast<RenderTexture>(texture)) return Find(texture).shown;
    // Negative sizes count as 0, and the product is taken in size_t to avoid int overflow. A 4 by
    // 2 image needs exactly 32 bytes; with any other count glTexImage2D could read past the
    // pixels, so the image is refused.
    const size_t bytes =
        static_cast<size_t>(std::max(texture->width, 0)) * static_cast<size_t>(std::max(texture->height, 0)) * 4;
    if (texture->pixels.empty() || texture->pixels.size() != bytes) return 0;
    Entry& e = Find(texture);
    if (e.color && e.revision == texture->revision()) return e.color;
    // A changed image is uploaded into its existing GL name, so handles already given out stay
    // valid.
    if (!e.color) glGenTextures(1, &e.color);
    glBindTexture(GL_TEXTURE_2D, e.color);
    SetFilter(*texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width, texture->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture->pixels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    e.revision = texture->revision();
    e.width = texture->width;
    e.height = texture->height;
    texture->nativeHandle = e.color;
    return e.color;
}

uint32_t GpuTextures::BindTarget(const std::shared_ptr<RenderTexture>& target) {
    if (!target || target->width <= 0 || target->height <= 0) throw Error("render texture without a size");
    Entry& e = Find(target);
    // A change of size or of the depth setting rebuilds everything, as the attachments must agree
    // with each other.
    if (!e.framebuffer || e.width != target->width || e.height != target->height || e.depth != target->depthBuffer) {
        Free(e);
        e.width = target->width;
        e.height = target->height;
        e.depth = target->depthBuffer;
        glGenTextures(1, &e.color);
        glBindTexture(GL_TEXTURE_2D, e.color);
        SetFilter(*target);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, e.width, e.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glBindTexture(GL_TEXTURE_2D, 0);
        glGenFramebuffers(1, &e.framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, e.framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, e.color, 0);
        if (e.depth) {
            glGenRenderbuffers(1, &e.depthBuffer);
            glBindRenderbuffer(GL_RENDERBUFFER, e.depthBuffer);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, e.width, e.height);
            glBindRenderbuffer(GL_RENDERBUFFER, 0);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, e.depthBuffer);
        }
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            throw Error("render texture '" + target->name + "': the framebuffer is incomplete");
        // Free also deleted the shown copy, so the old handle is dead until the next Show makes a
        // new one.
        target->nativeHandle = 0;
    }
    // Needed when the framebuffer was reused, as only a rebuild binds it above.
    glBindFramebuffer(GL_FRAMEBUFFER, e.framebuffer);
    return e.framebuffer;
}

void GpuTextures::Show(const std::shared_ptr<RenderTexture>& target) {
    if (!target) return;
    Entry& e = Find(target);
    if (!e.framebuffer) return;
    GLint bound = 0;
    // The caller's 2D binding on the active unit is put back at the end. The read framebuffer is
    // not: it is left at 0, while the draw framebuffer is untouched.
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    if (!e.shown) {
        glGenTextures(1, &e.shown);
        glBindTexture(GL_TEXTURE_2D, e.shown);
        SetFilter(*target);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, e.width, e.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    } else {
        glBindTexture(GL_TEXTURE_2D, e.shown);
    }
    // Of the same format and size: a plain copy of the texels, no draw that would make the copy a
    // texture rendered into as well.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, e.framebuffer);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, e.width, e.height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    target->nativeHandle = e.shown;
}

std::vector<uint8_t> GpuTextures::ReadPixels(const std::shared_ptr<RenderTexture>& target) {
    std::vector<uint8_t> out;
    if (!target) return out;
    // Looks up without Find, so that asking for pixels never creates an entry; the pointer check
    // turns away a leftover entry at a reused address.
    auto it = _entries.find(target.get());
    if (it == _entries.end() || !it->second.framebuffer || it->second.texture.lock() != target) return out;
    const Entry& e = it->second;
    out.resize(static_cast<size_t>(e.width) * static_cast<size_t>(e.height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, e.framebuffer);
    // Rows are written without padding, matching the size computed above.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, e.width, e.height, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return out;
}

void GpuTextures::Collect() {
    for (auto it = _entries.begin(); it != _entries.end();) {
        if (it->second.texture.expired()) {
            Free(it->second);
            // Erasing returns the next iterator, so the loop advances in just one of its branches.
            it = _entries.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
