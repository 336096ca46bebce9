// The resource archive's contents: the ZIP with its images, fonts, XML, SVG,
// points and rectangles. The input is the plain archive; it is enciphered and
// digested the way the build packs "box_main.bin", so the loader reads all of
// it but JPEG images, which JUCE decodes itself (the installed archive is
// accepted only by its digest, and holds none).
#include "framework/resources/Rc4Cipher.h"
#include "framework/resources/StuffRepository.h"
#include "framework/util/SafeXml.h"
#include "tests/fuzz/FuzzSupport.h"

#include "BoxMainArchive.h"

#include <juce_cryptography/juce_cryptography.h>

#include <cstring>

namespace
{
class RepositoryWithoutJpegs : public zt::StuffRepository
{
public:
    RepositoryWithoutJpegs() : zt::StuffRepository (1.0) {}

    void addItem (const juce::String& key, const juce::String& entryName, juce::InputStream& stream) override
    {
        for (const char* extension : { ".jpg", ".jpeg" })
            if (entryName.endsWithIgnoreCase (extension))
                return;

        zt::StuffRepository::addItem (key, entryName, stream);
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    qs::fuzz::startDependency();
    juce::MemoryBlock archive (data, size);
    zt::Rc4Cipher cipher (zt::BoxMainArchive::key, zt::BoxMainArchive::keyLength, 0);
    cipher.process (archive.getData(), archive.getSize());

    const auto file = qs::fuzz::scratchFolder().getChildFile ("box_main.bin");
    qs::fuzz::check (file.replaceWithData (archive.getData(), archive.getSize()), "the archive was not written");

    RepositoryWithoutJpegs repository;
    repository.loadArchive (file, juce::MD5 (archive).toHexString());

    // Whatever loaded can be used as the editor uses it: every typeface the
    // archive names, drawn with.
    juce::MemoryInputStream plain (data, size, false);
    juce::ZipFile zip (plain);
    juce::StringArray fonts { "Myriad Pro Regular" };

    for (int index = 0; index < zip.getNumEntries(); ++index)
    {
        const auto& path = zip.getEntry (index)->filename;

        if (zt::isValidUtf8Text (path.toRawUTF8(), std::strlen (path.toRawUTF8())) && path.startsWithIgnoreCase ("fonts/"))
            fonts.addIfNotAlreadyThere ("/" + path.upToLastOccurrenceOf (".", false, false));
    }

    juce::Image canvas (juce::Image::ARGB, 64, 24, true);
    juce::Graphics g (canvas);

    for (const auto& name : fonts)
    {
        const auto font = repository.getFont (name, 14.0f);
        font.getStringWidthFloat ("Qor Sorvalen");
        g.setFont (font);
        g.drawText ("Qor Sorvalen", canvas.getBounds(), juce::Justification::centred);
    }

    return 0;
}
