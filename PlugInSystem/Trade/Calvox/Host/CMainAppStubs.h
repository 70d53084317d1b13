/*
 * Gives a fixed set of IMainApp operations bodies that do nothing and return a constant. A class
 * that derives from this one inherits them and cannot override them, so it has only the remaining
 * operations to write. The bodies hold no state, ignore their arguments and do not call one
 * another, so they can be called in any order and at any time in the object's life. The results
 * are mostly zero or empty, but a few int operations return other numbers, and those belong to
 * what a caller sees.
 */
#pragma once

// The fixed positions of IMainApp: operations without effect that only keep their places,
// arguments and results, so plug-ins that call later positions reach the right ones. The
// working operations are left to the main frame.
#include "Common/Interfaces/IMainApp.h"

#include <cstdint>

// Each method is marked final without virtual, which compiles only when it matches a virtual
// method of IMainApp in name, parameters and constness. A changed signature in the interface is
// therefore a compile error here, not a silent new method. The slot a plug-in calls is set by the
// order of declaration in IMainApp; reordering the lines here changes nothing, reordering them
// there breaks plug-ins that are already built.
class CMainAppStubs : public IMainApp {
public:
    // The arguments are std::intptr_t, wide enough for a pointer or an integer on 32-bit and
    // 64-bit builds alike. They are unnamed because no body reads them.
    int Reserved001(std::intptr_t) final { return 0; }
    // This operation and the next two return 1, 2 and 3, not the usual 0. Keep the numbers when
    // tidying up, as a caller can tell them apart.
    int Reserved002(std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t) final { return 1; }
    int Reserved003(std::intptr_t, std::intptr_t) final { return 2; }
    int Reserved004(std::intptr_t) final { return 3; }
    void Reserved005(std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t) final {}
    void Reserved006(std::intptr_t) final {}
    // The numbers jump from 006 to 011 here, and single numbers are left out further down. The
    // names are tied to the interface, so do not renumber them to close the gaps.
    int Reserved011(std::intptr_t, std::intptr_t) final { return 0; }
    void Reserved012(std::intptr_t, std::intptr_t) final {}
    // The body does nothing, but the six parameters still matter: where the callee clears the
    // stack, as in some 32-bit calling conventions, a wrong count would leave the caller's stack
    // shifted.
    int Reserved013(std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t) final
    {
        return 0;
    }
    int Reserved014(std::intptr_t) final { return 0; }
    void Reserved015() final {}
    int Reserved016(std::intptr_t) final { return 0; }
    void Reserved017(std::intptr_t) final {}
    void Reserved018(std::intptr_t, std::intptr_t) final {}
    int Reserved019(std::intptr_t, std::intptr_t, std::intptr_t) final { return 0; }
    int Reserved020(std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t) final { return 0; }
    int Reserved021(std::intptr_t) final { return 0; }
    void Reserved022(std::intptr_t, std::intptr_t) final {}
    int Reserved023(std::intptr_t, std::intptr_t) final { return 0; }
    int Reserved024(std::intptr_t, std::intptr_t, std::intptr_t) final { return 0; }
    int Reserved025(std::intptr_t, std::intptr_t) final { return 0; }
    void Reserved026(std::intptr_t) final {}
    void Reserved027(std::intptr_t) final {}
    int Reserved028(std::intptr_t) final { return 0; }
    int Reserved029() final { return 0; }
    void Reserved030(std::intptr_t) final {}
    int Reserved031(std::intptr_t) final { return 0; }
    int Reserved032(std::intptr_t, std::intptr_t, std::intptr_t) final { return 0; }
    // 033 is not defined in this class; a derived class cannot take it for one of the final
    // operations.
    int Reserved034(std::intptr_t) final { return 0; }
    void Reserved035(std::intptr_t) final {}
    void Reserved036(std::intptr_t) final {}
    // The only int operation here that returns 255; the ones around it return 0.
    int Reserved037(std::intptr_t) final { return 255; }
    int Reserved038(std::intptr_t, std::intptr_t) final { return 0; }
    int Reserved039() final { return 0; }
    void Reserved040() final {}
    int Reserved041(std::intptr_t, std::intptr_t, std::intptr_t) final { return 0; }
    void Reserved042(std::intptr_t) final {}
    int Reserved043() final { return 0; }
    // Eight arguments and no result; the empty body leaves whatever the pointers among them refer
    // to untouched, so a caller that expects output finds its own initial values.
    void Reserved044(std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t,
                     std::intptr_t, std::intptr_t) final
    {
    }
    void Reserved045(std::intptr_t) final {}
    // Ten arguments, of which the later ones travel on the stack in common calling conventions.
    // The count has to agree with the interface even though none is read.
    int Reserved046(std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t,
                    std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t) final
    {
        return 0;
    }
    void Reserved047(std::intptr_t) final {}
    void Reserved048(std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t) final {}
    // 049 is left out between this operation and the one before.
    int Reserved050() final { return 0; }
    int Reserved051() final { return 0; }
    int Reserved052() final { return 0; }
    int Reserved053() final { return 0; }
    int Reserved054() final { return 0; }
    void Reserved055(std::intptr_t, std::intptr_t) final {}
    void Reserved056(std::intptr_t, std::intptr_t) final {}
    void Reserved057(std::intptr_t) final {}
    // The float result has to stay a float: common calling conventions return it in a
    // floating-point register, where an int 0 would not be found.
    float Reserved058(std::intptr_t) final { return 0.0f; }
    int Reserved059(std::intptr_t) final { return 0; }
    int Reserved060(std::intptr_t) final { return 0; }
    void Reserved061(std::intptr_t) final {}
    void Reserved062() final {}
    int Reserved063(std::intptr_t) final { return 0; }
    int Reserved064(std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t) final { return 0; }
    int Reserved065() final { return 0; }
    int Reserved066() final { return 0; }
    // A record returned by value can change the call itself, since many conventions pass a hidden
    // address for the result. This operation and the next four must therefore keep the record
    // type, even for an empty answer. The braces value-initialise it, so a plain record comes back
    // with zeroed fields, not leftover memory.
    MainAppRecord16 Reserved067(std::intptr_t, std::intptr_t, std::intptr_t) final { return MainAppRecord16{}; }
    MainAppRecord16 Reserved068(std::intptr_t, std::intptr_t, std::intptr_t) final { return MainAppRecord16{}; }
    MainAppRecord16 Reserved069(std::intptr_t, std::intptr_t) final { return MainAppRecord16{}; }
    MainAppRecord16 Reserved070(std::intptr_t) final { return MainAppRecord16{}; }
    MainAppRecord16 Reserved071() final { return MainAppRecord16{}; }
    int Reserved072() final { return 0; }
    int Reserved073(std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t) final { return 0; }
    void Reserved074(std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t) final {}
    void Reserved075(std::intptr_t) final {}
    int Reserved076() final { return 0; }
    void Reserved077() final {}
    void Reserved078(std::intptr_t) final {}
    int Reserved079(std::intptr_t, std::intptr_t, std::intptr_t) final { return 0; }
    int Reserved080(std::intptr_t) final { return 0; }
    void Reserved081(std::intptr_t, std::intptr_t) final {}
    int Reserved082(std::intptr_t, std::intptr_t) final { return 0; }
    void Reserved083(std::intptr_t) final {}
    int Reserved084() final { return 0; }
    int Reserved085() final { return 0; }
    int Reserved086() final { return 0; }
    // A double, not a float like 058 and 159; the two differ in size and bit layout, so they are
    // not interchangeable for a caller.
    double Reserved087() final { return 0.0; }
    int Reserved088() final { return 0; }
    void Reserved089() final {}
    int Reserved090(std::intptr_t, std::intptr_t) final { return 0; }
    // 091 is left out before this one, as are 097, 104 and 115 further down.
    int Reserved092(std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t) final { return 0; }
    void Reserved093(std::intptr_t, std::intptr_t) final {}
    int Reserved094() final { return 0; }
    void Reserved095(std::intptr_t) final {}
    void Reserved096(std::intptr_t, std::intptr_t) final {}
    int Reserved098() final { return 0; }
    int Reserved099(std::intptr_t, std::intptr_t, std::intptr_t) final { return 0; }
    int Reserved100(std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t) final { return 0; }
    int Reserved101() final { return 0; }
    void Reserved102(std::intptr_t) final {}
    void Reserved103(std::intptr_t, std::intptr_t, std::intptr_t) final {}
    int Reserved105() final { return 0; }
    int Reserved106(std::intptr_t) final { return 0; }
    void Reserved107() final {}
    void Reserved108() final {}
    int Reserved109(std::intptr_t, std::intptr_t) final { return 0; }
    void Reserved110(std::intptr_t, std::intptr_t) final {}
    // The same six arguments as 013, and likewise a constant 0.
    int Reserved111(std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t) final
    {
        return 0;
    }
    int Reserved112() final { return 0; }
    void Reserved113(std::intptr_t, std::intptr_t, std::intptr_t) final {}
    void Reserved114(std::intptr_t, std::intptr_t, std::intptr_t) final {}
    void Reserved116(std::intptr_t) final {}
    int Reserved117() final { return 0; }
    int Reserved118() final { return 0; }
    void Reserved119(std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t) final {}
    int Reserved120() final { return 0; }
    void Reserved121(std::intptr_t) final {}
    int Reserved122(std::intptr_t, std::intptr_t, std::intptr_t) final { return 0; }
    void Reserved123(std::intptr_t, std::intptr_t, std::intptr_t) final {}
    int Reserved124(std::intptr_t, std::intptr_t) final { return 0; }
    // 125 is left out before this one.
    int Reserved126() final { return 0; }
    // A value-initialised record again, this time without arguments; a hidden result address may
    // still be passed.
    MainAppRecord16 Reserved127() final { return MainAppRecord16{}; }
    void Reserved128(std::intptr_t, std::intptr_t) final {}
    void Reserved129(std::intptr_t) final {}
    int Reserved130() final { return 0; }
    int Reserved131() final { return 0; }
    int Reserved132() final { return 0; }
    int Reserved133(std::intptr_t) final { return 0; }
    void Reserved134(std::intptr_t, std::intptr_t) final {}
    int Reserved135() final { return 0; }
    int Reserved136() final { return 0; }
    int Reserved137() final { return 0; }
    int Reserved138(std::intptr_t) final { return 0; }
    int Reserved139() final { return 0; }
    int Reserved140() final { return 0; }
    void Reserved141() final {}
    int Reserved142() final { return 0; }
    // Eleven arguments, the longest list in this class.
    int Reserved143(std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t,
                    std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t) final
    {
        return 0;
    }
    // 144 is left out before this one, and 153 further down.
    int Reserved145(std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t) final { return 0; }
    int Reserved146() final { return 0; }
    int Reserved147() final { return 0; }
    int Reserved148() final { return 0; }
    int Reserved149() final { return 0; }
    int Reserved150() final { return 0; }
    int Reserved151() final { return 0; }
    void Reserved152(std::intptr_t) final {}
    int Reserved154() final { return 0; }
    int Reserved155(std::intptr_t) final { return 0; }
    void Reserved156(std::intptr_t, std::intptr_t) final {}
    int Reserved157() final { return 0; }
    int Reserved158() final { return 0; }
    // Returns a float like 058, but takes no argument.
    float Reserved159() final { return 0.0f; }
    int Reserved160(std::intptr_t, std::intptr_t) final { return 0; }
    int Reserved161() final { return 0; }
    void Reserved162(std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t) final {}
    int Reserved163(std::intptr_t, std::intptr_t) final { return 0; }
    int Reserved164(std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t) final { return 0; }
    int Reserved165(std::intptr_t) final { return 0; }
    void Reserved166(std::intptr_t, std::intptr_t) final {}
    int Reserved167(std::intptr_t) final { return 0; }
    void Reserved168(std::intptr_t, std::intptr_t) final {}
    int Reserved169() final { return 0; }
    int Reserved170() final { return 0; }
    void Reserved171(std::intptr_t) final {}
    int Reserved172() final { return 0; }
    void Reserved173(std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t) final {}
    int Reserved174(std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t) final { return 0; }
    int Reserved175(std::intptr_t) final { return 0; }
    int Reserved176(std::intptr_t) final { return 0; }
    int Reserved177(std::intptr_t) final { return 0; }
    int Reserved178() final { return 0; }
    int Reserved179(std::intptr_t, std::intptr_t, std::intptr_t) final { return 0; }
    int Reserved180(std::intptr_t, std::intptr_t) final { return 0; }
    int Reserved181() final { return 0; }
    int Reserved182() final { return 0; }
    int Reserved183() final { return 0; }
    void Reserved184(std::intptr_t, std::intptr_t) final {}
    int Reserved185() final { return 0; }
    // Returns an empty literal rather than null, so a caller may read it or take its length
    // without a check. The literal lives as long as the module that holds it, and the caller must
    // neither write to it nor free it.
    const char* Reserved186(std::intptr_t) final { return ""; }
    // A bool, for which common conventions define only the low byte of the result register; a
    // caller must read it as bool and not as int.
    bool Reserved187(std::intptr_t) final { return false; }
    int Reserved188() final { return 0; }
    // The last of the operations that return the record by value.
    MainAppRecord16 Reserved189() final { return MainAppRecord16{}; }

protected:
    // With the constructor protected, this class can only be used as a base.
    CMainAppStubs() = default;
    // Protected as well, so outside code cannot delete an object through a pointer to this class;
    // whoever owns the derived object destroys it.
    ~CMainAppStubs() = default;
};
