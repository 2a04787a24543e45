// The graphics operations of the MIDP side: contexts on images and on the
// screen buffer, and the drawing calls, which do nothing for a null context.

#include <algorithm>

#include "hal/HALEllipse.h"
#include "hal/HALGraphics.h"
#include "hal/HALImage.h"
#include "hal/HALImageRef.h"
#include "hal/HALList.h"
#include "hal/HALScreenBuffer.h"
#include "hal/graphics.h"

namespace {

// A context that still has a target (a screen-buffer context loses it when
// its buffer is deleted first).
bool drawable(const HALGraphics* g)
{
    // Only the drawing calls check this; the setters and clip calls below need just a non-null
    // context, so a context that lost its target still keeps its color, font, stroke style and
    // clip.
    return g && g->target;
}

}  // namespace

int32_t HAL_createGraphicsWithImage(HALGraphics** out, HALImageRef* image)
{
    if (!out || !image) {
        // Both the out pointer and the image ref must be given; otherwise 2 is returned and *out
        // is left as it was.
        return 2;
    }
    // The context draws into the ref's image, and the ref itself is handed to create as well.
    HALGraphics* g = HALGraphics::create(image->image, image);
    if (!g) {
        return 5;
    }
    *out = g;
    return 0;
}

int32_t HAL_createGraphicsWithScreenBuffer(HALGraphics** out, HALScreenBuffer* buffer)
{
    if (!out || !buffer || !buffer->image) {
        // A buffer that has no image gives 2, as a null argument does.
        return 2;
    }
    HALGraphics* g = HALGraphics::create(buffer->image, nullptr);
    if (!g) {
        return 5;
    }
    // The buffer's listener list is how it reaches its contexts to take their target away when it
    // is deleted first; if the add fails, the new context is deleted and 5 returned, so no
    // unlisted context escapes.
    if (!buffer->listeners->add(g)) {
        delete g;
        return 5;
    }
    // screen is set only after the add succeeded, so HAL_deleteGraphics takes out of the list only
    // contexts that are in it.
    g->screen = buffer;
    *out = g;
    return 0;
}

int32_t HAL_deleteGraphics(HALGraphics* g)
{
    if (!g) {
        return 2;
    }
    // Image contexts have no screen; a screen context leaves the list before it is freed, so the
    // buffer never reaches a deleted context.
    if (g->screen) {
        g->screen->listeners->remove(g);
    }
    delete g;
    return 0;
}

void HAL_setColor(HALGraphics* g, int32_t argb)
{
    if (g) {
        // The cast keeps the bits, so -1 becomes 0xFFFFFFFF.
        g->setColor(static_cast<uint32_t>(argb));
    }
}

int32_t HAL_getDisplayColor(HALGraphics* g, int32_t rgb)
{
    // Any non-null context answers, even one without a target; a null one gives -1.
    return g ? HAL_rgb565(static_cast<uint32_t>(rgb)) : -1;
}

void HAL_setFont(HALGraphics* g, HALFont* font)
{
    if (g) {
        g->font = font;
    }
}

void HAL_setStrokeStyle(HALGraphics* g, int32_t style)
{
    if (g) {
        g->strokeStyle = style;
    }
}

void HAL_setClip(HALGraphics* g, int32_t x, int32_t y, int32_t width, int32_t height)
{
    if (g) {
        // reset() runs first, so the new rectangle is not narrowed by the earlier clip, as it is
        // in HAL_clipRect.
        g->reset();
        g->clip.intersect(x, y, width, height);
    }
}

void HAL_clipRect(HALGraphics* g, int32_t x, int32_t y, int32_t width, int32_t height)
{
    if (g) {
        g->clip.intersect(x, y, width, height);
    }
}

void HAL_drawLine(HALGraphics* g, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    if (drawable(g)) {
        // Any non-zero stroke style is passed as true.
        g->drawLine(x1, y1, x2, y2, g->strokeStyle != 0);
    }
}

void HAL_fillRect(HALGraphics* g, int32_t x, int32_t y, int32_t width, int32_t height)
{
    if (drawable(g)) {
        g->fillRect(x, y, width, height, false);
    }
}

void HAL_drawRect(HALGraphics* g, int32_t x, int32_t y, int32_t width, int32_t height)
{
    if (drawable(g)) {
        g->drawRect(x, y, width, height);
    }
}

void HAL_drawRoundRect(HALGraphics* g, int32_t x, int32_t y, int32_t width, int32_t height, int32_t arcWidth,
                       int32_t arcHeight)
{
    if (drawable(g)) {
        g->drawRoundRect(x, y, width, height, arcWidth, arcHeight);
    }
}

void HAL_fillRoundRect(HALGraphics* g, int32_t x, int32_t y, int32_t width, int32_t height, int32_t arcWidth,
                       int32_t arcHeight)
{
    if (drawable(g)) {
        g->fillRoundRect(x, y, width, height, arcWidth, arcHeight);
    }
}

void HAL_drawArc(HALGraphics* g, int32_t x, int32_t y, int32_t width, int32_t height, int32_t startAngle,
                 int32_t arcAngle)
{
    if (drawable(g)) {
        // Outline and filled arcs share HALEllipse::arc, told apart by its last argument.
        HALEllipse::arc(*g, x, y, width, height, startAngle, arcAngle, false);
    }
}

void HAL_fillArc(HALGraphics* g, int32_t x, int32_t y, int32_t width, int32_t height, int32_t startAngle,
                 int32_t arcAngle)
{
    if (drawable(g)) {
        HALEllipse::arc(*g, x, y, width, height, startAngle, arcAngle, true);
    }
}

void HAL_fillTriangle(HALGraphics* g, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3)
{
    if (drawable(g)) {
        g->fillTriangle(x1, y1, x2, y2, x3, y3);
    }
}

void HAL_fillGradientRect(HALGraphics* g, int32_t x, int32_t y, int32_t width, int32_t height, int32_t colourFrom,
                          int32_t colourTo, bool horizontal)
{
    if (drawable(g)) {
        g->fillGradient(x, y, width, height, static_cast<uint32_t>(colourFrom), static_cast<uint32_t>(colourTo),
                        horizontal);
    }
}

void HAL_drawChars(HALGraphics* g, const char16_t* characters, int32_t count, int32_t x, int32_t y)
{
    if (drawable(g)) {
        g->drawChars(characters, count, x, y);
    }
}

void HAL_drawImage(HALGraphics* g, HALImageRef* image, int32_t x, int32_t y)
{
    if (drawable(g) && image) {
        // The whole image is drawn from its source corner 0,0 with transform 0.
        g->blit(image->image, x, y, image->image->width, image->image->height, 0, 0, 0);
    }
}

void HAL_drawImmutableRegion(HALGraphics* g, HALImageRef* image, int32_t xSrc, int32_t ySrc, int32_t width,
                             int32_t height, int32_t transform, int32_t xDest, int32_t yDest)
{
    if (drawable(g) && image) {
        // The mask keeps bits 0 to 2 and 8 to 15 of the transform: 0x1F3 becomes 0x103.
        g->blit(image->image, xDest, yDest, width, height, xSrc, ySrc, static_cast<uint32_t>(transform) & 0xFF07u);
    }
}

void HAL_drawMutableRegion(HALGraphics* g, HALImageRef* image, int32_t xSrc, int32_t ySrc, int32_t width,
                           int32_t height, int32_t transform, int32_t xDest, int32_t yDest)
{
    // Mutable and immutable regions are drawn the same way.
    HAL_drawImmutableRegion(g, image, xSrc, ySrc, width, height, transform, xDest, yDest);
}

int32_t HAL_drawRGB(HALGraphics* g, const int32_t* argb, int32_t entries, int32_t scanLength, int32_t x, int32_t y,
                    int32_t width, int32_t height, bool processAlpha)
{
    if (!drawable(g)) {
        return 0;
    }
    // Rows below the first are checked against the entries left; a negative
    // scan length reads rows upwards, which the caller has checked.
    if (!argb || width < 1 || height < 1 ||
        (scanLength >= 0 ? static_cast<int64_t>(height - 1) * scanLength + width : width) > entries) {
        // With a non-negative scan length, height 3, scan 10 and width 8 need 2*10+8 = 28 entries,
        // so 27 give 2; the product is taken in 64 bits so it cannot wrap.
        return 2;
    }
    HALImage* image = nullptr;
    int32_t status = HALImage::fromARGB(argb, width, height, scanLength, processAlpha, &image);
    // A failing conversion's status is returned as it is, and nothing is drawn.
    if (status != 0) {
        return status;
    }
    g->blit(image, x, y, width, height, 0, 0, 0);
    // The converted image lives only for this one blit.
    delete image;
    return 0;
}

int32_t HAL_copyArea(HALGraphics* g, int32_t xSrc, int32_t ySrc, int32_t width, int32_t height, int32_t xDest,
                     int32_t yDest)
{
    if (!g) {
        // A null context gives 0, while a context without a target gives 1 without copying, the
        // same as a finished copy.
        return 0;
    }
    if (!g->target) {
        return 1;
    }
    // Opaque, through the blit's copy of a region of its own target.
    g->blit(g->target, xDest, yDest, width, height, xSrc, ySrc, static_cast<uint32_t>(HALImage::kOpaque) << 8);
    return 1;
}

void HAL_drawScreenBuffer(HALGraphics* g, HALScreenBuffer* buffer, int32_t x, int32_t y)
{
    if (drawable(g) && buffer && buffer->image) {
        // The buffer's own width and height set the area drawn, not those of its image.
        g->blit(buffer->image, x, y, buffer->width, buffer->height, 0, 0, 0);
    }
}
