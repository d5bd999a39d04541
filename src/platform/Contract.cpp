#include "platform/Contract.h"

#include "platform/Application.h"

#include <type_traits>

// The backend being built against what it supplies to the interface, one promise at a time, so
// that the first line of a failure names the class and what it lacks; the compiler's notes below
// it name the expression that failed.

static_assert(Contract::Edit<TEdit>,
              "TEdit(parent, name, bounds), Text(), SetText(text), SetColor(colour) and "
              "SetAccessibleName(name)");
static_assert(Contract::ApplicationObject<TApplication>,
              "TApplication on a TApplicationPeer that says whether its message loop runs on after "
              "the program main (LoopOutlivesMain)");
static_assert(Contract::Peer<TGroupBoxPeer, TWinControl>, "TGroupBoxPeer, a TWinControl");
static_assert(Contract::Peer<TButtonPeer, TWinControl>, "TButtonPeer, a TWinControl");
static_assert(Contract::Peer<TCheckBoxPeer, TWinControl>, "TCheckBoxPeer, a TWinControl");
static_assert(Contract::Peer<TRadioButtonPeer, TWinControl>, "TRadioButtonPeer, a TWinControl");
static_assert(Contract::Peer<TLabelPeer, TWinControl>, "TLabelPeer, a TWinControl");
static_assert(Contract::Peer<TImagePeer, TWinControl>, "TImagePeer, a TWinControl");
static_assert(Contract::Peer<TMainMenuPeer, TObject>, "TMainMenuPeer, a TObject");
static_assert(Contract::Peer<TMenuItemPeer, TObject>, "TMenuItemPeer, a TObject");
static_assert(Contract::Peer<TFormPeer, TWinControl>, "TFormPeer, a TWinControl");
static_assert(Contract::Toolkit<TToolkit>, "TToolkit(argv), made before the application object");
