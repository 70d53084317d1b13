/*
 * Fixes the binary contract between the host and its plug-ins. A call goes by an index into the
 * object's virtual table, so the order of the declarations is the contract, while the names matter
 * only to source code. Data goes in as integers, handles and pointers and comes back as a result,
 * through an output pointer or in a buffer the caller supplies. Fourteen operations carry a name
 * of their own; the other 176 hold their places so that the indices of the named ones do not move.
 */
#pragma once

// The host's service interface (query ids 0 and 6), handed to every plug-in in
// IPlugin::Initialize. Plug-ins call it by position, so all 190 operations keep their places:
// the named ones work, every ReservedNNN is a fixed operation without effect whose result is
// noted beside it. Arguments of the reserved operations are pointer-sized, whatever a caller
// passes there.
#include "Common/Interfaces/IGeneric.h"
#include "Platform/Win32Types.h"

#include <array>
#include <cstdint>

// Forward declarations are enough because the interface only passes pointers to these two types; a
// caller that uses their members needs the full definitions.
class IMainFrame;
class IView;

// The zeroed 16-byte record some reserved operations answer.
struct MainAppRecord16 {
    // The empty braces zero all 16 bytes, so MainAppRecord16{} is the complete answer of the seven
    // operations that return it (67 to 71, 127 and 189). On Windows a by-value result of this size
    // is written into storage the caller reserves, so a larger record would make the host write
    // past the 16 bytes an already built plug-in set aside.
    std::array<std::uint8_t, 16> bytes{};
};

// Each name is declared once, and that has to stay so: the Microsoft compiler places overloads of
// one name side by side in reverse order, which would shift positions. A new operation can only go
// after 189. One inserted at 33, for example, would move GetMainHwnd to 34, and a built plug-in
// calling 33 would reach the wrong function.
class IMainApp : public IGeneric {
public:
    // Overrides IGeneric's function, so it uses the base's first table entry and adds none, which
    // is why Reserved001 is number 1. The answer is a void pointer: the caller must cast it to
    // exactly the interface the id stands for, as the language neither checks nor adjusts it.
    void* QueryInterface(int id) override = 0;                                                // 0
    virtual int Reserved001(std::intptr_t) = 0;                                               // 1: 0
    // The declaration does not enforce the result noted at the end of a line. Every operation is
    // pure, so an implementing class has to write each one out with its noted value.
    virtual int Reserved002(std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t) = 0;  // 2: 1
    // Positions 2, 3, 4 and 37 are the ones with a non-zero number, namely 1, 2, 3 and 255. An
    // implementation that answers 0 throughout would get these four wrong.
    virtual int Reserved003(std::intptr_t, std::intptr_t) = 0;                                // 3: 2
    virtual int Reserved004(std::intptr_t) = 0;                                               // 4: 3
    // Arguments without effect still count. On 32-bit Windows a member function removes its own
    // arguments from the stack, here 6 × 4 = 24 bytes, so a declaration with another number of
    // parameters would leave the caller's stack pointer wrong after the call.
    virtual void Reserved005(std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t,
                             std::intptr_t) = 0;                       // 5
    virtual void Reserved006(std::intptr_t) = 0;                       // 6
    // Returns nothing, so a caller cannot learn from the call whether buf was filled; setting
    // buf[0] to 0 beforehand keeps an unwritten buffer readable as empty text.
    virtual void GetAppDir(char* buf, int max) = 0;                    // 7
    // Gives two answers that belong together, a key handle through root and a text in buf.
    // Registry functions such as RegOpenKeyEx take just such a pair: an open key and a path below
    // it.
    virtual void GetRegistryRoot(HKEY* root, char* buf, int max) = 0;  // 8
    // The id says which interface is wanted, out receives the pointer, and the BOOL has to be
    // tested before out is used. Interfaces are not reference-counted, so holding the pointer
    // keeps neither the object nor its library alive, and it must not be used once its owner is
    // gone.
    virtual BOOL FindPluginInterface(int id, void** out) = 0;          // 9
    // Both pointers are raw, and by IGeneric's rule an object is freed by the library that made
    // it, so passing a view or receiving a frame gives no right to delete the other side's object.
    virtual IMainFrame* AddView(IView* view, int param) = 0;           // 10
    virtual int Reserved011(std::intptr_t, std::intptr_t) = 0;         // 11: 0
    virtual void Reserved012(std::intptr_t, std::intptr_t) = 0;        // 12
    virtual int Reserved013(std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t,
                            std::intptr_t) = 0;                                               // 13: 0
    virtual int Reserved014(std::intptr_t) = 0;                                               // 14: 0
    virtual void Reserved015() = 0;                                                           // 15
    virtual int Reserved016(std::intptr_t) = 0;                                               // 16: 0
    virtual void Reserved017(std::intptr_t) = 0;                                              // 17
    virtual void Reserved018(std::intptr_t, std::intptr_t) = 0;                               // 18
    virtual int Reserved019(std::intptr_t, std::intptr_t, std::intptr_t) = 0;                 // 19: 0
    virtual int Reserved020(std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t) = 0;  // 20: 0
    virtual int Reserved021(std::intptr_t) = 0;                                               // 21: 0
    virtual void Reserved022(std::intptr_t, std::intptr_t) = 0;                               // 22
    virtual int Reserved023(std::intptr_t, std::intptr_t) = 0;                                // 23: 0
    virtual int Reserved024(std::intptr_t, std::intptr_t, std::intptr_t) = 0;                 // 24: 0
    virtual int Reserved025(std::intptr_t, std::intptr_t) = 0;                                // 25: 0
    virtual void Reserved026(std::intptr_t) = 0;                                              // 26
    virtual void Reserved027(std::intptr_t) = 0;                                              // 27
    virtual int Reserved028(std::intptr_t) = 0;                                               // 28: 0
    virtual int Reserved029() = 0;                                                            // 29: 0
    virtual void Reserved030(std::intptr_t) = 0;                                              // 30
    virtual int Reserved031(std::intptr_t) = 0;                                               // 31: 0
    virtual int Reserved032(std::intptr_t, std::intptr_t, std::intptr_t) = 0;                 // 32: 0
    // A caller finds this entry 33 × 4 = 132 bytes into the table in a 32-bit process and 33 × 8 =
    // 264 bytes in a 64-bit one; every position is reached by this arithmetic, not by name.
    virtual HWND GetMainHwnd() = 0;                                                           // 33
    virtual int Reserved034(std::intptr_t) = 0;                                               // 34: 0
    virtual void Reserved035(std::intptr_t) = 0;                                              // 35
    virtual void Reserved036(std::intptr_t) = 0;                                              // 36
    virtual int Reserved037(std::intptr_t) = 0;                                               // 37: 255
    virtual int Reserved038(std::intptr_t, std::intptr_t) = 0;                                // 38: 0
    virtual int Reserved039() = 0;                                                            // 39: 0
    virtual void Reserved040() = 0;                                                           // 40
    virtual int Reserved041(std::intptr_t, std::intptr_t, std::intptr_t) = 0;                 // 41: 0
    virtual void Reserved042(std::intptr_t) = 0;                                              // 42
    virtual int Reserved043() = 0;                                                            // 43: 0
    virtual void Reserved044(std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t,
                             std::intptr_t, std::intptr_t) = 0;  // 44
    virtual void Reserved045(std::intptr_t) = 0;                 // 45
    virtual int Reserved046(std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t,
                            std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t) = 0;  // 46: 0
    virtual void Reserved047(std::intptr_t) = 0;                                              // 47
    virtual void Reserved048(std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t,
                             std::intptr_t) = 0;                                              // 48
    // One entry serves several paths, selected by kind. Unlike GetAppDir it reports a BOOL, so a
    // caller can test the result before it reads buf.
    virtual BOOL GetPath(int kind, char* buf, int size) = 0;                                  // 49
    virtual int Reserved050() = 0;                                                            // 50: 0
    virtual int Reserved051() = 0;                                                            // 51: 0
    virtual int Reserved052() = 0;                                                            // 52: 0
    virtual int Reserved053() = 0;                                                            // 53: 0
    virtual int Reserved054() = 0;                                                            // 54: 0
    virtual void Reserved055(std::intptr_t, std::intptr_t) = 0;                               // 55
    virtual void Reserved056(std::intptr_t, std::intptr_t) = 0;                               // 56
    virtual void Reserved057(std::intptr_t) = 0;                                              // 57
    // A floating-point result comes back in a different register from an int. Declared as int,
    // this would leave the caller reading a register nobody set, so 58, 87 and 159 must keep their
    // types even though the value is zero.
    virtual float Reserved058(std::intptr_t) = 0;                                             // 58: 0.0f
    virtual int Reserved059(std::intptr_t) = 0;                                               // 59: 0
    virtual int Reserved060(std::intptr_t) = 0;                                               // 60: 0
    virtual void Reserved061(std::intptr_t) = 0;                                              // 61
    virtual void Reserved062() = 0;                                                           // 62
    virtual int Reserved063(std::intptr_t) = 0;                                               // 63: 0
    virtual int Reserved064(std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t) = 0;  // 64: 0
    virtual int Reserved065() = 0;                                                            // 65: 0
    virtual int Reserved066() = 0;                                                            // 66: 0
    // A record result adds a hidden argument, the address of the 16 bytes to fill. With int or
    // void declared in its place the implementation would not fill them, and the caller would go
    // on with uninitialised data.
    virtual MainAppRecord16 Reserved067(std::intptr_t, std::intptr_t, std::intptr_t) = 0;     // 67: MainAppRecord16{}
    virtual MainAppRecord16 Reserved068(std::intptr_t, std::intptr_t, std::intptr_t) = 0;     // 68: MainAppRecord16{}
    virtual MainAppRecord16 Reserved069(std::intptr_t, std::intptr_t) = 0;                    // 69: MainAppRecord16{}
    virtual MainAppRecord16 Reserved070(std::intptr_t) = 0;                                   // 70: MainAppRecord16{}
    virtual MainAppRecord16 Reserved071() = 0;                                                // 71: MainAppRecord16{}
    virtual int Reserved072() = 0;                                                            // 72: 0
    virtual int Reserved073(std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t) = 0;  // 73: 0
    virtual void Reserved074(std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t) = 0;                // 74
    virtual void Reserved075(std::intptr_t) = 0;                                                             // 75
    virtual int Reserved076() = 0;                                                                           // 76: 0
    virtual void Reserved077() = 0;                                                                          // 77
    virtual void Reserved078(std::intptr_t) = 0;                                                             // 78
    virtual int Reserved079(std::intptr_t, std::intptr_t, std::intptr_t) = 0;                                // 79: 0
    virtual int Reserved080(std::intptr_t) = 0;                                                              // 80: 0
    virtual void Reserved081(std::intptr_t, std::intptr_t) = 0;                                              // 81
    virtual int Reserved082(std::intptr_t, std::intptr_t) = 0;                                               // 82: 0
    virtual void Reserved083(std::intptr_t) = 0;                                                             // 83
    virtual int Reserved084() = 0;                                                                           // 84: 0
    virtual int Reserved085() = 0;                                                                           // 85: 0
    virtual int Reserved086() = 0;                                                                           // 86: 0
    // A double, where 58 and 159 are float: 8 bytes against 4, so both sides must declare the same
    // type.
    virtual double Reserved087() = 0;                                                                        // 87: 0.0
    virtual int Reserved088() = 0;                                                                           // 88: 0
    virtual void Reserved089() = 0;                                                                          // 89
    virtual int Reserved090(std::intptr_t, std::intptr_t) = 0;                                               // 90: 0
    // Kind 4 stands at 91, ahead of kind 1 at 97. Putting the two in numerical order would swap
    // their entries, and since both take four arguments and return void*, nothing would show when
    // compiling; each plug-in would just reach the other kind.
    virtual void* CallExtensionKind4(std::intptr_t a1, std::intptr_t a2, std::intptr_t a3, std::intptr_t a4) = 0;  // 91
    virtual int Reserved092(std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t) = 0;  // 92: 0
    virtual void Reserved093(std::intptr_t, std::intptr_t) = 0;                               // 93
    virtual int Reserved094() = 0;                                                            // 94: 0
    virtual void Reserved095(std::intptr_t) = 0;                                              // 95
    virtual void Reserved096(std::intptr_t, std::intptr_t) = 0;                               // 96
    // The arguments are pointer-sized so that each can carry either a number or a pointer cast to
    // an integer. The cast removes the type, so caller and receiver must agree on the meaning of
    // every position, and two swapped arguments still compile.
    virtual void* CallExtensionKind1(std::intptr_t a1, std::intptr_t a2, std::intptr_t a3, std::intptr_t a4) = 0;  // 97
    virtual int Reserved098() = 0;                                                                           // 98: 0
    virtual int Reserved099(std::intptr_t, std::intptr_t, std::intptr_t) = 0;                                // 99: 0
    virtual int Reserved100(std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t) = 0;  // 100: 0
    virtual int Reserved101() = 0;                                                                           // 101: 0
    virtual void Reserved102(std::intptr_t) = 0;                                                             // 102
    virtual void Reserved103(std::intptr_t, std::intptr_t, std::intptr_t) = 0;                               // 103
    // The argument is ignored but must still be passed, because the function's calling form
    // includes it.
    virtual HICON GetAppIcon(int ignored) = 0;                                                               // 104
    virtual int Reserved105() = 0;                                                                           // 105: 0
    virtual int Reserved106(std::intptr_t) = 0;                                                              // 106: 0
    virtual void Reserved107() = 0;                                                                          // 107
    virtual void Reserved108() = 0;                                                                          // 108
    virtual int Reserved109(std::intptr_t, std::intptr_t) = 0;                                               // 109: 0
    virtual void Reserved110(std::intptr_t, std::intptr_t) = 0;                                              // 110
    virtual int Reserved111(std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t,
                            std::intptr_t) = 0;                                 // 111: 0
    virtual int Reserved112() = 0;                                              // 112: 0
    virtual void Reserved113(std::intptr_t, std::intptr_t, std::intptr_t) = 0;  // 113
    virtual void Reserved114(std::intptr_t, std::intptr_t, std::intptr_t) = 0;  // 114
    // Takes one argument more than CallExtensionKind4 and CallExtensionKind1, so neither can stand
    // in for it. The void* answer carries no type; the caller has to know what it points to before
    // casting it.
    virtual void* CallExtension(std::intptr_t a1, std::intptr_t a2, std::intptr_t a3, std::intptr_t a4,
                                std::intptr_t a5) = 0;                                                        // 115
    virtual void Reserved116(std::intptr_t) = 0;                                                              // 116
    virtual int Reserved117() = 0;                                                                            // 117: 0
    virtual int Reserved118() = 0;                                                                            // 118: 0
    virtual void Reserved119(std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t) = 0;  // 119
    virtual int Reserved120() = 0;                                                                            // 120: 0
    virtual void Reserved121(std::intptr_t) = 0;                                                              // 121
    virtual int Reserved122(std::intptr_t, std::intptr_t, std::intptr_t) = 0;                                 // 122: 0
    virtual void Reserved123(std::intptr_t, std::intptr_t, std::intptr_t) = 0;                                // 123
    virtual int Reserved124(std::intptr_t, std::intptr_t) = 0;                                                // 124: 0
    // As the argument is ignored, the answer cannot depend on an extension the caller names there.
    // Test it against zero and not against TRUE, because the int type allows other non-zero
    // values.
    virtual int IsExtensionBlocked(int ignored) = 0;                                                          // 125
    virtual int Reserved126() = 0;                                                                            // 126: 0
    virtual MainAppRecord16 Reserved127() = 0;                   // 127: MainAppRecord16{}
    virtual void Reserved128(std::intptr_t, std::intptr_t) = 0;  // 128
    virtual void Reserved129(std::intptr_t) = 0;                 // 129
    virtual int Reserved130() = 0;                               // 130: 0
    virtual int Reserved131() = 0;                               // 131: 0
    virtual int Reserved132() = 0;                               // 132: 0
    virtual int Reserved133(std::intptr_t) = 0;                  // 133: 0
    virtual void Reserved134(std::intptr_t, std::intptr_t) = 0;  // 134
    virtual int Reserved135() = 0;                               // 135: 0
    virtual int Reserved136() = 0;                               // 136: 0
    virtual int Reserved137() = 0;                               // 137: 0
    virtual int Reserved138(std::intptr_t) = 0;                  // 138: 0
    virtual int Reserved139() = 0;                               // 139: 0
    virtual int Reserved140() = 0;                               // 140: 0
    virtual void Reserved141() = 0;                              // 141
    virtual int Reserved142() = 0;                               // 142: 0
    // The longest reserved argument list: eleven values, as many as CallExtensionWithRect takes,
    // and one more than Reserved046.
    virtual int Reserved143(std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t,
                            std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t) = 0;  // 143: 0
    // In the usual Windows reckoning 96 means 100 percent scaling, so a measure of 10 pixels at a
    // result of 144 becomes 10 × 144 / 96 = 15. Multiplying before dividing keeps the integer
    // result exact here; 144 / 96 on its own would give 1.
    virtual int GetDpi() = 0;                                                                                // 144
    virtual int Reserved145(std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t) = 0;                 // 145: 0
    virtual int Reserved146() = 0;                                                                           // 146: 0
    virtual int Reserved147() = 0;                                                                           // 147: 0
    virtual int Reserved148() = 0;                                                                           // 148: 0
    virtual int Reserved149() = 0;                                                                           // 149: 0
    virtual int Reserved150() = 0;                                                                           // 150: 0
    virtual int Reserved151() = 0;                                                                           // 151: 0
    virtual void Reserved152(std::intptr_t) = 0;                                                             // 152
    // Eleven separate integers, 11 × 4 = 44 bytes of stack in a 32-bit process. A RECT does not
    // convert to std::intptr_t, so a rectangle can only travel here as single numbers or as an
    // address cast to an integer.
    virtual void* CallExtensionWithRect(std::intptr_t a1, std::intptr_t a2, std::intptr_t a3, std::intptr_t a4,
                                        std::intptr_t a5, std::intptr_t a6, std::intptr_t a7, std::intptr_t a8,
                                        std::intptr_t a9, std::intptr_t a10, std::intptr_t a11) = 0;  // 153
    virtual int Reserved154() = 0;                                                                    // 154: 0
    virtual int Reserved155(std::intptr_t) = 0;                                                       // 155: 0
    virtual void Reserved156(std::intptr_t, std::intptr_t) = 0;                                       // 156
    virtual int Reserved157() = 0;                                                                    // 157: 0
    virtual int Reserved158() = 0;                                                                    // 158: 0
    virtual float Reserved159() = 0;                                                                  // 159: 0.0f
    virtual int Reserved160(std::intptr_t, std::intptr_t) = 0;                                        // 160: 0
    virtual int Reserved161() = 0;                                                                    // 161: 0
    virtual void Reserved162(std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t) = 0;         // 162
    virtual int Reserved163(std::intptr_t, std::intptr_t) = 0;                                        // 163: 0
    virtual int Reserved164(std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t) = 0;          // 164: 0
    virtual int Reserved165(std::intptr_t) = 0;                                                       // 165: 0
    virtual void Reserved166(std::intptr_t, std::intptr_t) = 0;                                       // 166
    virtual int Reserved167(std::intptr_t) = 0;                                                       // 167: 0
    virtual void Reserved168(std::intptr_t, std::intptr_t) = 0;                                       // 168
    virtual int Reserved169() = 0;                                                                    // 169: 0
    virtual int Reserved170() = 0;                                                                    // 170: 0
    virtual void Reserved171(std::intptr_t) = 0;                                                      // 171
    virtual int Reserved172() = 0;                                                                    // 172: 0
    virtual void Reserved173(std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t) = 0;         // 173
    virtual int Reserved174(std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t) = 0;          // 174: 0
    virtual int Reserved175(std::intptr_t) = 0;                                                       // 175: 0
    virtual int Reserved176(std::intptr_t) = 0;                                                       // 176: 0
    virtual int Reserved177(std::intptr_t) = 0;                                                       // 177: 0
    virtual int Reserved178() = 0;                                                                    // 178: 0
    virtual int Reserved179(std::intptr_t, std::intptr_t, std::intptr_t) = 0;                         // 179: 0
    virtual int Reserved180(std::intptr_t, std::intptr_t) = 0;                                        // 180: 0
    virtual int Reserved181() = 0;                                                                    // 181: 0
    virtual int Reserved182() = 0;                                                                    // 182: 0
    virtual int Reserved183() = 0;                                                                    // 183: 0
    virtual void Reserved184(std::intptr_t, std::intptr_t) = 0;                                       // 184
    virtual int Reserved185() = 0;                                                                    // 185: 0
    // The only text result among the reserved operations. It is empty and not null, so a caller
    // may read its first character without a test. The text must outlive the call, which a string
    // literal does and a local buffer would not.
    virtual const char* Reserved186(std::intptr_t) = 0;                                               // 186: ""
    // A bool is one byte and a BOOL four. A caller that read this as BOOL could find non-zero
    // bytes above the low one and take false for true.
    virtual bool Reserved187(std::intptr_t) = 0;                                                      // 187: false
    virtual int Reserved188() = 0;                                                                    // 188: 0
    // Closes a table of 190 entries, 190 × 8 = 1520 bytes in a 64-bit process. A plug-in that
    // calls a position after this one on a host that lacks it would leave the interface's table,
    // so an addition also needs a way to recognise hosts that have it.
    virtual MainAppRecord16 Reserved189() = 0;  // 189: MainAppRecord16{}

protected:
    // Protected, so a plug-in cannot end the host's object with delete, and non-virtual, so it
    // adds no entry after 189. The implementing class is destroyed through its own type.
    ~IMainApp() = default;
};
