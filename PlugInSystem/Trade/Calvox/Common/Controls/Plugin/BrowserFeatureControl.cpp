/*
 * Writes the document mode and the GPU rendering switch for the running program into the user's
 * registry store. WriteBrowserFeatureValues is the entry: it takes the program's file name as the
 * value name and passes each value through SetIEFeatureControl, which leaves absent keys alone.
 */
#include "Common/Controls/Plugin/BrowserFeatureControl.h"

#include "Platform/RegistryStore.h"

#include <QCoreApplication>
#include <QFileInfo>

int GetIEMajorVersion()
{
    return 0;
}

std::uint32_t GetBrowserEmulationValue(int major)
{
    switch (major) {
    case 7: return 7000;
    case 8: return 8000;
    case 9: return 9000;
    case 10: return 10000;
    default: return 11000;
    }
}

void SetIEFeatureControl(std::string_view featureKey, std::string_view valueName, std::uint32_t value)
{
    std::string key = kFeatureControlRoot;
    key += featureKey;
    // A trailing separator names the same key; the store compares names without it.
    while (!key.empty() && key.back() == '\\')
        key.pop_back();
    if (!plat::RegKeyExists(key))
        return;
    (void)plat::RegSetDword(key, valueName, value);
}

std::string ProgramFileName()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName().toStdString();
}

void WriteBrowserFeatureValues()
{
    const std::string program = ProgramFileName();
    // The version answered here is 0, which falls to the default case, so 11000 is written.
    SetIEFeatureControl(kBrowserEmulationFeature, program, GetBrowserEmulationValue(GetIEMajorVersion()));
    SetIEFeatureControl(kGpuRenderingFeature, program, 1);
}
