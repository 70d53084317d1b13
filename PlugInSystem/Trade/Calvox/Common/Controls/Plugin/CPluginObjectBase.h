#pragma once

// The object a business plug-in's DllGetPluginObject hands the host, with the three
// interfaces every business plug-in offers in this order: IPlugin, ICommandItemProvider and
// IPluginRegularDLL. Every base answers the same queries (0 and 1 IPlugin, 3 the command
// provider, 91 the regular-library interface, and whatever the plug-in adds). Initialize
// keeps the host and the central plug-in's manager where the shared code reads them
// (PluginGlobals), makes the plug-in font from the host's dpi and hands over to the plug-in;
// Uninitialize releases the font and deletes the object. Other deliverables call the
// interfaces by position, so the bases keep this order. UI thread.
#include "Common/Interfaces/ICommandItemProvider.h"
#include "Common/Interfaces/IPlugin.h"
#include "Common/Interfaces/IPluginRegularDLL.h"

#include <QFont>

class ITradeBusiWndManager;

class CPluginObjectBase : public IPlugin, public ICommandItemProvider, public IPluginRegularDLL {
public:
    CPluginObjectBase() = default;
    ~CPluginObjectBase() override;
    CPluginObjectBase(const CPluginObjectBase&) = delete;
    CPluginObjectBase& operator=(const CPluginObjectBase&) = delete;

    // The export's work: kind 1 makes an object and answers its query for id, deleting the
    // object again when that is null; any other kind makes nothing and answers null.
    template <typename Object> [[nodiscard]] static void* Create(int kind, int id)
    {
        if (kind != kPluginObjectKindCreate)
            return nullptr;
        auto* object = new Object;
        void* answer = object->QueryInterface(id);
        if (answer == nullptr)
            delete object;
        return answer;
    }

    // The library's object between Initialize and its destruction; null otherwise.
    [[nodiscard]] static CPluginObjectBase* Current();

    void* QueryInterface(int id) override;

    // IPlugin
    int Reserved() override { return 0; }
    // The main frame's creation only.
    const int* GetEventList() override;
    // FALSE without a host, its main frame or the central plug-in's manager: then nothing is
    // made, written or registered.
    BOOL Initialize(IMainApp* host) override;
    void OnHostEvent(int) override {}
    void Uninitialize() override;

    // ICommandItemProvider: nothing unless the plug-in adds items.
    void Callback1(void*) override {}
    void Callback2(ICommandItem*) override {}
    void ExecuteCommandItem(ICommandItem*) override {}

    // IPluginRegularDLL: the library's application object answers.
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnIdle(LONG count) override;

    // The plug-in font ("宋体", 12 × dpi / 96); the default font before Initialize.
    [[nodiscard]] const QFont& PluginFont() const { return m_font; }

protected:
    // The ids the plug-in offers beyond the three; null for the others.
    virtual void* QueryExtraInterface(int) { return nullptr; }
    // Before any check: the plug-in keeps the host in pointers of its own.
    virtual void OnAttach(IMainApp*) {}
    // The manager as found (null when it was not).
    virtual void OnManagerFound(ITradeBusiWndManager*) {}
    // After the checks and the font: the plug-in's own start-up (its registrations). The
    // answer is Initialize's.
    virtual BOOL OnInitialize(IMainApp& host, ITradeBusiWndManager& manager) = 0;
    // Before the object is deleted.
    virtual void OnUninitialize() {}

private:
    QFont m_font;
};
