/*
 * Fills one shared HostedPlugin in two passes over the same built bundle. The first opens the
 * shared library directly and copies the factory's vendor and class records; the second scans and
 * instantiates it through JUCE and prepares the instance for 48 kHz and blocks of 512. Both run on
 * the first get(), and later calls return the same object, with whatever state earlier tests left
 * in it. If no instance came out, get() throws instead of handing out a null one.
 */
#include "tests/host/HostedPlugin.h"

#include <gtest/gtest.h>

#include <pluginterfaces/base/ipluginbase.h>

namespace tindrel::test
{
namespace
{
juce::String classIdToHex (const Steinberg::TUID id)
{
    juce::String hex;
    // The cast through unsigned char stops sign extension: byte 0xAB as a negative char would
    // print as ffffffab. The padding keeps 0x01 as "01", so 16 bytes give 32 digits.
    for (int i = 0; i < 16; ++i)
        hex << juce::String::toHexString ((int) (unsigned char) id[i]).paddedLeft ('0', 2);
    return hex.toUpperCase();
}

// Reads the factory's class list the way a host does: ModuleEntry, GetPluginFactory, class infos.
void readFactory (HostedPlugin& hosted)
{
    const auto library = HostedPlugin::getBundle().getChildFile ("Contents/x86_64-linux/Tindrel.so");
    juce::DynamicLibrary module;
    // A failed ASSERT leaves only this function; get() still goes on to the JUCE scan.
    ASSERT_TRUE (module.open (library.getFullPathName())) << library.getFullPathName();

    using EntryFn = bool (*) (void*);
    using ExitFn = bool (*)();
    using FactoryFn = Steinberg::IPluginFactory* (*)();
    auto entry = (EntryFn) module.getFunction ("ModuleEntry");
    auto exitModule = (ExitFn) module.getFunction ("ModuleExit");
    auto getFactory = (FactoryFn) module.getFunction ("GetPluginFactory");
    ASSERT_TRUE (entry != nullptr && exitModule != nullptr && getFactory != nullptr);
    ASSERT_TRUE (entry (module.getNativeHandle()));

    if (auto* factory = getFactory())
    {
        Steinberg::PFactoryInfo info;
        factory->getFactoryInfo (&info);
        hosted.factoryVendor = info.vendor;

        Steinberg::IPluginFactory2* factory2 = nullptr;
        // The result is judged by the pointer: it stays null when the newer interface is absent,
        // and the loop falls back to PClassInfo, which has no vendor or version strings.
        factory->queryInterface (Steinberg::IPluginFactory2::iid, (void**) &factory2);

        for (Steinberg::int32 i = 0; i < factory->countClasses(); ++i)
        {
            FactoryClass c;
            if (factory2 != nullptr)
            {
                Steinberg::PClassInfo2 info2;
                factory2->getClassInfo2 (i, &info2);
                c = { info2.name, info2.category, info2.subCategories, info2.vendor, info2.version,
                      info2.sdkVersion, classIdToHex (info2.cid) };
            }
            else
            {
                Steinberg::PClassInfo info1;
                factory->getClassInfo (i, &info1);
                c.name = info1.name;
                c.category = info1.category;
                c.classId = classIdToHex (info1.cid);
            }
            if (c.category == "Audio Module Class")
                hosted.componentClassId = c.classId;
            hosted.classes.add (c);
        }

        // Both references must go before ModuleExit, since the factory's code lives in the module.
        if (factory2 != nullptr)
            factory2->release();
        factory->release();
    }
    exitModule();
}
} // namespace

juce::File HostedPlugin::getBundle()
{
    return juce::File (TINDREL_VST3_PATH);
}

HostedPlugin& HostedPlugin::get()
{
    static HostedPlugin hosted = []
    {
        HostedPlugin h;
        readFactory (h);

        juce::VST3PluginFormat format;
        juce::OwnedArray<juce::PluginDescription> found;
        format.findAllTypesForFile (found, getBundle().getFullPathName());
        if (found.isEmpty())
        {
            ADD_FAILURE() << "no plug-in found in " << getBundle().getFullPathName();
            return h;
        }
        h.description = *found[0];

        juce::String error;
        h.instance = format.createInstanceFromDescription (h.description, 48000.0, 512, error);
        if (h.instance == nullptr)
        {
            ADD_FAILURE() << "could not create the plug-in: " << error;
            return h;
        }
        // No inputs and stereo out, set before prepareToPlay.
        h.instance->setPlayConfigDetails (0, 2, 48000.0, 512);
        h.instance->prepareToPlay (48000.0, 512);
        return h;
    }();
    if (hosted.instance == nullptr)
        throw std::runtime_error ("the VST3 module could not be loaded");
    return hosted;
}
} // namespace tindrel::test
