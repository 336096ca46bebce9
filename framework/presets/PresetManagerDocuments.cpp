// Preset and bank XML documents: exporting, checking and parsing them.

#include "framework/presets/PresetManager.h"

#include "framework/presets/PresetManagerSqlite.h"
#include "framework/presets/Base64.h"
#include "framework/util/NameText.h"
#include "framework/util/SafeXml.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <limits>

namespace zt
{

using namespace presetdb;

namespace
{
    // Decimal text to a number without wrapping around: a document saying
    // "4294967297" must not read as 1.
    juce::int64 readDecimal (const juce::String& text)
    {
        // Skips leading white space, takes one optional sign and stops at the first character that
        // is not a digit: " -12x" gives -12, and text without digits gives 0.
        auto p = text.getCharPointer();

        while (p.isWhitespace())
            ++p;

        const bool negative = *p == '-';

        if (negative || *p == '+')
            ++p;

        constexpr juce::int64 limit = 1000000000000LL;
        juce::int64 value = 0;

        // The limit is tested before each digit is added, so the largest result is 9999999999999,
        // far inside 64 bits. Further digits are ignored, which leaves an oversized number large
        // instead of wrapping it to a small one.
        while (p.isDigit() && value < limit)
            value = value * 10 + (p.getAndAdvance() - '0');

        return negative ? -value : value;
    }

    // A missing version attribute reads as 0 and is accepted, as is 1; 2 and above are refused.
    bool isDocumentFormatSupported (const juce::XmlElement& element)
    {
        return readDecimal (element.getStringAttribute ("manager_format_version")) < 2;
    }
}

std::unique_ptr<juce::XmlElement> PresetManager::createPresetXml (const PresetDocument& preset, bool inlineContent)
{
    auto element = std::make_unique<juce::XmlElement> ("preset");
    element->setAttribute ("manager_format_version", 1);
    // Names stored by older builds may hold control characters, which no XML document may carry.
    element->setAttribute ("name", cleanNameText (preset.name));
    element->setAttribute ("flag", preset.flag);
    element->setAttribute ("product_name", preset.productName);

    if (inlineContent)
    {
        // The XML reader takes its size as an int, so a larger block is capped instead of turning
        // into a negative size.
        const auto size = static_cast<int> (juce::jmin (preset.content.getSize(), static_cast<size_t> (std::numeric_limits<int>::max())));

        // Content that does not hold an XML state falls through to the Base64 attribute below, so
        // asking for inline content never loses it. parsePresetXml() reads both forms.
        if (auto state = getXmlFromBinarySafely (preset.content.getData(), size))
        {
            // The parent element owns its children, hence the release.
            element->addChildElement (state.release());
            return element;
        }
    }

    element->setAttribute ("content", Base64::encode (preset.content));
    return element;
}

std::unique_ptr<juce::XmlElement> PresetManager::exportPresetXmlById (juce::int64 presetId, bool inlineContent) const
{
    const juce::ScopedReadLock sl (lock);
    const auto found = presetsById.find (presetId);

    // A contentId of 0 is an empty slot, which has nothing to export.
    if (db == nullptr || found == presetsById.end() || found->second.contentId == 0)
        return nullptr;

    PresetDocument document;
    document.name = found->second.name;
    document.flag = found->second.flag;
    document.productName = productName;

    // An unreadable content is no preset: exporting it empty would lose it quietly.
    if (! readContentRow (presetId, document.content))
        return nullptr;

    return createPresetXml (document, inlineContent);
}

std::unique_ptr<juce::XmlElement> PresetManager::exportPresetXml (int bank, int slot, bool inlineContent) const
{
    const juce::ScopedReadLock sl (lock);
    // A position without a preset gives id 0, for which the export finds no preset and returns
    // null.
    return exportPresetXmlById (presetIdAt (bank, slot), inlineContent);
}

std::unique_ptr<juce::XmlElement> PresetManager::exportBankXml (juce::int64 bankId, bool inlineContent) const
{
    const juce::ScopedReadLock sl (lock);
    const auto found = banksById.find (bankId);

    if (db == nullptr || found == banksById.end())
        return nullptr;

    const auto& record = found->second;
    auto element = std::make_unique<juce::XmlElement> ("bank");
    element->setAttribute ("manager_format_version", 1);
    element->setAttribute ("name", cleanNameText (record.name));
    element->setAttribute ("product_name", productName);
    element->setAttribute ("created_with", record.createdWithVersionCode);
    element->setAttribute ("allow_condition", record.allowCondition);

    // Slots that yield no preset are left out, so each child carries its slot as index. A bank
    // filled at slots 0 and 3 gets two children, with index 0 and 3, and parseBankXml() puts them
    // back in the same places.
    for (int slot = 0; slot < record.presetIds.size(); ++slot)
    {
        if (auto preset = exportPresetXmlById (record.presetIds.getUnchecked (slot), inlineContent))
        {
            preset->setAttribute ("index", slot);
            element->addChildElement (preset.release());
        }
    }

    return element;
}

bool PresetManager::convertForeignContent (juce::XmlElement& preset) const
{
    const auto converter = contentConverters.find (preset.getStringAttribute ("product_name"));

    if (converter == contentConverters.end() || converter->second == nullptr)
        return false;

    juce::MemoryBlock content;

    if (! Base64::decode (preset.getStringAttribute ("content"), content)
         || ! converter->second->convert (content))
        return false;

    // Both attributes change only after decoding and conversion have succeeded, so a failed
    // attempt leaves the element as it was.
    preset.setAttribute ("content", Base64::encode (content));
    preset.setAttribute ("product_name", productName);
    return true;
}

std::unique_ptr<juce::XmlElement> PresetManager::checkPresetXml (std::unique_ptr<juce::XmlElement> preset, const juce::String& context)
{
    const juce::ScopedReadLock sl (lock);

    if (preset == nullptr)
        return nullptr;

    // Only a document without a version attribute is offered to the converter. What it returns
    // still has to pass every check below, so a converter must supply the version-independent
    // attributes as well.
    if (documentConverter != nullptr
         && ! preset->hasAttribute ("manager_format_version")
         && documentConverter->convertsPreset (*preset, context))
    {
        preset = documentConverter->convertPreset (std::move (preset), context);

        if (preset == nullptr)
            return nullptr;
    }

    if (! isDocumentFormatSupported (*preset)
         || ! preset->hasTagName ("preset")
         || ! preset->hasAttribute ("name")
         || ! preset->hasAttribute ("flag")
         || ! preset->hasAttribute ("product_name"))
        return nullptr;

    // A preset of another product passes only if its content can be converted, which also rewrites
    // its product name.
    if (preset->getStringAttribute ("product_name") != productName && ! convertForeignContent (*preset))
        return nullptr;

    return preset;
}

std::unique_ptr<juce::XmlElement> PresetManager::checkBankXml (std::unique_ptr<juce::XmlElement> bank, const juce::String& context, bool flag)
{
    const juce::ScopedReadLock sl (lock);

    if (bank == nullptr)
        return nullptr;

    if (documentConverter != nullptr
         && ! bank->hasAttribute ("manager_format_version")
         && documentConverter->convertsBank (*bank, context, flag))
    {
        bank = documentConverter->convertBank (std::move (bank), context, flag);

        if (bank == nullptr)
            return nullptr;
    }

    if (! isDocumentFormatSupported (*bank)
         || ! bank->hasTagName ("bank")
         || ! bank->hasAttribute ("name")
         || ! bank->hasAttribute ("product_name"))
        return nullptr;

    if (bank->getStringAttribute ("product_name") != productName)
    {
        // Tested before the presets, since a foreign bank without any presets would otherwise pass
        // with nothing converted.
        if (contentConverters.find (bank->getStringAttribute ("product_name")) == contentConverters.end())
            return nullptr;

        for (auto* preset : bank->getChildWithTagNameIterator ("preset"))
        {
            // One preset that cannot be converted refuses the whole bank. Presets already marked
            // with this product's name are left as they are.
            if (preset->getStringAttribute ("product_name") != productName && ! convertForeignContent (*preset))
                return nullptr;
        }

        bank->setAttribute ("product_name", productName);
    }

    return bank;
}

PresetManager::PresetDocument PresetManager::parsePresetXml (std::unique_ptr<juce::XmlElement> preset, const juce::String& context)
{
    // Each early return hands back a document whose valid flag has not been set; callers must test
    // it before using the other fields, some of which may already be filled.
    PresetDocument document;
    preset = checkPresetXml (std::move (preset), context);

    if (preset == nullptr)
        return document;

    document.name = preset->getStringAttribute ("name");
    document.flag = toInt (readDecimal (preset->getStringAttribute ("flag")));
    document.productName = preset->getStringAttribute ("product_name");

    if (document.productName != productName)
        return document;

    // A content attribute takes precedence over an inline state.
    if (preset->hasAttribute ("content"))
    {
        // Text that is not Base64 is a damaged document, not an empty preset.
        if (! Base64::decode (preset->getStringAttribute ("content"), document.content))
            return document;
    }
    else
    {
        juce::XmlElement* state = nullptr;

        // The first child that is not text is the state; later elements are ignored.
        for (auto* child : preset->getChildIterator())
            if (state == nullptr && ! child->isTextElement())
                state = child;

        // With neither a content attribute nor a state element, the document is still valid and
        // its content stays empty.
        if (state != nullptr)
        {
            // Text beside the state's elements means nothing to a state, and
            // the binary form's writer cannot write it.
            juce::XmlElement copy (*state);
            removeTextElements (copy);
            juce::AudioProcessor::copyXmlToBinary (copy, document.content);
        }
    }

    document.valid = true;
    return document;
}

PresetManager::BankDocument PresetManager::parseBankXml (std::unique_ptr<juce::XmlElement> bank, const juce::String& context, bool flag)
{
    BankDocument document;
    bank = checkBankXml (std::move (bank), context, flag);

    if (bank == nullptr)
        return document;

    document.name = bank->getStringAttribute ("name");
    // A bank that does not say which version made it counts as made by the current one.
    document.createdWithVersionCode = bank->hasAttribute ("created_with")
                                        ? toInt (readDecimal (bank->getStringAttribute ("created_with")))
                                        : currentVersionCode;
    document.allowCondition = bank->getStringAttribute ("allow_condition");
    document.productName = bank->getStringAttribute ("product_name");

    if (document.productName != productName)
        return document;

    // Counted before the loop, which removes the children one by one. With 10 children, the first
    // index refused is 10 plus maxEmptySlotsOfBankDocument; this applies only where banks have no
    // fixed size.
    const auto slotLimit = static_cast<juce::int64> (bank->getNumChildElements()) + maxEmptySlotsOfBankDocument;

    // Each pass detaches the first remaining preset, so the loop ends when none is left. Passing
    // false keeps the element from being deleted on removal, because the unique_ptr already owns
    // it.
    while (auto* child = bank->getChildByName ("preset"))
    {
        std::unique_ptr<juce::XmlElement> preset (child);
        bank->removeChildElement (child, false);

        if (! preset->hasAttribute ("index"))
            continue;

        const auto index = readDecimal (preset->getStringAttribute ("index"));

        // A slot that far out is no bank this program wrote; filling the gap
        // would write millions of rows.
        if (slotsPerBank <= 0 && index >= slotLimit)
            return {};

        // Damaged content makes the whole bank suspect: refuse it rather
        // than import the presets around the hole.
        if (preset->hasAttribute ("content"))
        {
            // parsePresetXml() would only report damaged content as an invalid preset, which the
            // loop skips, so it is decoded here first. This comes before the index test below, so
            // damage in a duplicate or out of range preset refuses the bank too.
            juce::MemoryBlock probe;

            if (! Base64::decode (preset->getStringAttribute ("content"), probe))
                return {};
        }

        // Such presets are skipped without refusing the bank, and for a repeated index the first
        // stored preset wins. The range tests come first, so with a fixed bank size the cast to
        // int sees only values that fit.
        if (index < 0
             || (slotsPerBank > 0 && index >= slotsPerBank)
             || document.presets.count (static_cast<int> (index)) != 0)
            continue;

        auto parsed = parsePresetXml (std::move (preset), context);

        // An invalid preset leaves its slot unset while the bank stays valid. If the first preset
        // with index 3 fails here, a later one with index 3 can still take the slot.
        if (parsed.valid)
            document.presets[static_cast<int> (index)] = std::move (parsed);
    }

    document.valid = true;
    return document;
}

} // namespace zt
