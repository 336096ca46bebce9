/*
 * Turns PNG bytes in memory into a premultiplied juce::Image in two libpng steps: the header is
 * read first so that the size can be checked, and only then is the pixel buffer allocated and
 * filled. Failure at either step gives a null image.
 */
#include "framework/resources/PngDecoder.h"

#include <png.h>

#include <vector>

namespace zt
{

namespace
{
    // Frees libpng's reader on every way out.
    struct ImageReader
    {
        ImageReader()
        {
            // libpng rejects a png_image whose version is not set before the first read call.
            image.version = PNG_IMAGE_VERSION;
        }

        ~ImageReader()
        {
            png_image_free (&image);
        }

        png_image image {};
    };
}

juce::Image PngDecoder::decode (const void* data, size_t size)
{
    if (data == nullptr || size == 0)
        return {};

    ImageReader reader;
    auto& image = reader.image;

    if (png_image_begin_read_from_memory (&image, data, size) == 0)
        return {};

    const auto width = (int) image.width, height = (int) image.height;

    // The limit also keeps the sizes below in range: a row takes at most 8192 * 4 = 32768 bytes,
    // the whole buffer at most 256 MiB.
    if (image.width == 0 || image.height == 0 || image.width > (png_uint_32) maximumSide || image.height > (png_uint_32) maximumSide)
        return {};

    image.format = PNG_FORMAT_RGBA;
    const auto rowBytes = (size_t) width * 4;
    std::vector<png_byte> pixels (rowBytes * (size_t) height);

    if (png_image_finish_read (&image, nullptr, pixels.data(), (png_int_32) rowBytes, nullptr) == 0)
        return {};

    juce::Image decoded (juce::Image::ARGB, width, height, false);
    const juce::Image::BitmapData destination (decoded, juce::Image::BitmapData::writeOnly);

    for (int y = 0; y < height; ++y)
    {
        const auto* source = pixels.data() + rowBytes * (size_t) y;

        for (int x = 0; x < width; ++x, source += 4)
        {
            auto* pixel = reinterpret_cast<juce::PixelARGB*> (destination.getPixelPointer (x, y));
            // libpng delivers straight alpha, while a JUCE ARGB image holds premultiplied colour,
            // so red 255 at alpha 128 must be stored as about 128.
            pixel->setARGB (source[3], source[0], source[1], source[2]);
            pixel->premultiply();
        }
    }

    return decoded;
}

} // namespace zt
