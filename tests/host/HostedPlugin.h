#pragma once

// One instance of the built Tindrel.vst3, loaded once for all host tests, plus the raw class
// information of its factory as a host reads it before creating anything.
#include <JuceHeader.h>

#include <memory>

namespace tindrel::test
{
struct FactoryClass
{
    juce::String name, category, subCategories, vendor, version, sdkVersion, classId;
};

struct HostedPlugin
{
    juce::PluginDescription description;
    std::unique_ptr<juce::AudioPluginInstance> instance;
    juce::String componentClassId;
    juce::String factoryVendor;
    juce::Array<FactoryClass> classes;

    static HostedPlugin& get();
    static juce::File getBundle();
};
} // namespace tindrel::test
