#pragma once

#include "framework/params/Parameter.h"

namespace zt
{

/** A choice among option texts; the plain value is the option index.

    Every index that is stored goes through clampIndex, so readers never see an
    index without an option, whatever a document or host sent.
*/
class DiscreteParameter : public Parameter
{
public:
    static constexpr int kind = 6;

    DiscreteParameter (int tag, const juce::String& id, const juce::String& name, const juce::String& description,
                       const juce::StringArray& options, int defaultIndex);

    std::unique_ptr<Parameter> clone() const override;
    int getKind() const override { return kind; }
    bool hasNormalisedValue() const override { return true; }
    bool isDiscrete() const override { return true; }

    bool setNormalised (float value) override;
    bool setPlain (float value) override;
    bool setInt (int value) override;

    float getNormalised() const override { return indexToNormalised (index); }
    float getPlain() const override { return static_cast<float> (index); }
    int getInt() const override { return index; }
    int getNumStates() const override { return options.size(); }

    float getDefaultNormalised() const override { return indexToNormalised (defaultIndex); }
    float getDefaultPlain() const override { return static_cast<float> (defaultIndex); }
    int getDefaultInt() const override { return defaultIndex; }

    void getText (bool withUnit, juce::String& out) const override;
    void getTextForIndex (int optionIndex, juce::String& out) const override;

    const juce::StringArray& getOptions() const noexcept { return options; }

private:
    int clampIndex (int candidate) const noexcept;
    int indexFromReal (double candidate) const noexcept;
    float indexToNormalised (int optionIndex) const noexcept;
    bool storeIndex (int newIndex);

    juce::StringArray options;
    int defaultIndex = 0;
    int index = 0;
};

} // namespace zt
