#include "platform/win32/Accessible.h"

#include <atomic>
#include <deque>
#include <memory>
#include <oleacc.h>
#include <unordered_map>

namespace {

// Null when the library or the function is missing. The library is not freed again, since the
// returned pointer is good only while it stays loaded.
template <class TFunction> TFunction* LibraryFunction(const wchar_t* library, const char* name) {
    HMODULE module = LoadLibraryW(library);
    // GetProcAddress gives a generic function pointer, to be cast to the function's real type.
    return module
               ? reinterpret_cast<TFunction*>(reinterpret_cast<void*>(GetProcAddress(module, name)))
               : nullptr;
}

// The functions of oleacc and oleaut32 that the answer needs, loaded once, on the windows' thread.
// Handing an object over marshals it, which needs COM on that thread: it stays initialised there
// until the program ends.
struct TAccessibilityLibrary {
    // The members below are initialised before this body runs, so the functions are looked up
    // first and COM is started after them, still before Library() hands the object out. Apartment
    // threading has COM deliver calls from outside through this thread's message queue.
    TAccessibilityLibrary() {
        if (auto* initialize =
                LibraryFunction<decltype(CoInitializeEx)>(L"ole32.dll", "CoInitializeEx"))
            initialize(nullptr, COINIT_APARTMENTTHREADED);
    }

    decltype(CreateStdAccessibleObject)* CreateStandardObject =
        LibraryFunction<decltype(CreateStdAccessibleObject)>(L"oleacc.dll",
                                                             "CreateStdAccessibleObject");
    decltype(LresultFromObject)* ResultFromObject =
        LibraryFunction<decltype(LresultFromObject)>(L"oleacc.dll", "LresultFromObject");
    decltype(ObjectFromLresult)* ObjectFromResult =
        LibraryFunction<decltype(ObjectFromLresult)>(L"oleacc.dll", "ObjectFromLresult");
    decltype(SysAllocString)* AllocateString =
        LibraryFunction<decltype(SysAllocString)>(L"oleaut32.dll", "SysAllocString");
    bool Loaded() const {
        return CreateStandardObject && ResultFromObject && ObjectFromResult && AllocateString;
    }
};

const TAccessibilityLibrary& Library() {
    static const TAccessibilityLibrary library;
    return library;
}

bool IsSelf(const VARIANT& child) {
    // lVal may be read only when vt says that the variant holds a long; CHILDID_SELF is 0.
    return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

// The system's object of a window with another name for the window itself; its children, if any,
// and every other property are the system object's.
class TNamedAccessible final : public IAccessible {
public:
    // Takes over the caller's reference to standard without an AddRef; the destructor gives it
    // back.
    TNamedAccessible(IAccessible* standard, std::wstring name)
        : FStandard(standard)
        , FName(std::move(name)) {}
    // A copy would release FStandard a second time.
    TNamedAccessible(const TNamedAccessible&) = delete;
    TNamedAccessible& operator=(const TNamedAccessible&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID wanted, void** object) override {
        if (!object)
            return E_POINTER;
        // These must lead to this wrapper: a client that got the system object here would hear the
        // system's name.
        if (wanted == __uuidof(IUnknown) || wanted == __uuidof(IDispatch) ||
            wanted == __uuidof(IAccessible)) {
            *object = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        // IEnumVARIANT, IOleWindow and the like: the system object's.
        return FStandard->QueryInterface(wanted, object);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++FReferences; }
    ULONG STDMETHODCALLTYPE Release() override {
        // The count is kept in a local because the member is gone after the delete.
        const ULONG references = --FReferences;
        if (references == 0)
            delete this;
        return references;
    }

    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        if (!IsSelf(child))
            return FStandard->get_accName(child, name);
        if (!name)
            return E_INVALIDARG;
        *name = Library().AllocateString(FName.c_str());
        // The string is a fresh copy that the caller frees; null means that there was no memory
        // for it.
        return *name ? S_OK : E_OUTOFMEMORY;
    }

    // The methods from here to put_accValue pass their arguments and the system object's result
    // through unchanged.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        return FStandard->GetTypeInfoCount(count);
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
        return FStandard->GetTypeInfo(index, locale, info);
    }
    // The numbers given out here are used in Invoke, so both must go to the same object.
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID reserved, LPOLESTR* names, UINT count,
                                            LCID locale, DISPID* ids) override {
        return FStandard->GetIDsOfNames(reserved, names, count, locale, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID reserved, LCID locale, WORD flags,
                                     DISPPARAMS* parameters, VARIANT* result, EXCEPINFO* exception,
                                     UINT* wrong) override {
        return FStandard->Invoke(member, reserved, locale, flags, parameters, result, exception,
                                 wrong);
    }
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        return FStandard->get_accParent(parent);
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
        return FStandard->get_accChildCount(count);
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override {
        return FStandard->get_accChild(child, object);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        return FStandard->get_accValue(child, value);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
        return FStandard->get_accDescription(child, description);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        return FStandard->get_accRole(child, role);
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        return FStandard->get_accState(child, state);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
        return FStandard->get_accHelp(child, help);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override {
        return FStandard->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
        return FStandard->get_accKeyboardShortcut(child, shortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override {
        return FStandard->get_accFocus(child);
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override {
        return FStandard->get_accSelection(children);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        return FStandard->get_accDefaultAction(child, action);
    }
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override {
        return FStandard->accSelect(flags, child);
    }
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height,
                                          VARIANT child) override {
        return FStandard->accLocation(left, top, width, height, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
        return FStandard->accNavigate(direction, start, end);
    }
    // A client reads an answer of CHILDID_SELF against the object it asked, which is this wrapper,
    // so a point in the box still leads to the box's accessible name.
    HRESULT STDMETHODCALLTYPE accHitTest(long left, long top, VARIANT* child) override {
        return FStandard->accHitTest(left, top, child);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        return FStandard->accDoDefaultAction(child);
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override {
        return FStandard->put_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
        return FStandard->put_accValue(child, value);
    }

private:
    // Private, so that the object can live only on the heap and end only through Release.
    ~TNamedAccessible() { FStandard->Release(); }

    IAccessible* FStandard;
    std::wstring FName;
    // Starts at 1 for the creator, who must call Release once.
    std::atomic<ULONG> FReferences = 1;
};

// The answer to a request, handed over in a global atom that names the marshalled object, as Wine
// does it: the client that collects it deletes the atom. The atom's name, read when the answer
// was made, tells the answer from an atom made later under the same number.
struct TAnswer {
    LRESULT Result;
    WPARAM Flags;
    std::wstring AtomName;
};

std::wstring AtomName(LRESULT result) {
    // Below MAXINTATOM an atom is a number with no name of its own.
    if (result < 0xC000 || result > 0xFFFF)
        return {};
    wchar_t name[256]{};
    const UINT length = GlobalGetAtomNameW(static_cast<ATOM>(result), name, std::size(name));
    return {name, length};
}

// A box's object, made on the first request and kept until the box's window is destroyed, and the
// answers that no client has collected yet. A client collects an answer as soon as it has it; the
// ones that are left, by a program that asks and never takes, are taken back once a few wait, so
// that they cannot fill the session's atom table or the program's memory.
class TBoxObject {
public:
    TBoxObject(IAccessible* standard, const std::wstring& name)
        : FObject(new TNamedAccessible(standard, name)) {}
    ~TBoxObject() {
        for (const TAnswer& answer : FUncollected)
            TakeBack(answer);
        FObject->Release();
    }
    TBoxObject(const TBoxObject&) = delete;
    TBoxObject& operator=(const TBoxObject&) = delete;

    LRESULT Answer(WPARAM flags) {
        std::erase_if(FUncollected, [](const TAnswer& answer) {
            return AtomName(answer.Result) != answer.AtomName;
        });
        while (FUncollected.size() >= UncollectedLimit) {
            TakeBack(FUncollected.front());
            FUncollected.pop_front();
        }
        const LRESULT result = Library().ResultFromObject(__uuidof(IAccessible), flags, FObject);
        if (std::wstring name = AtomName(result); result > 0 && !name.empty())
            FUncollected.push_back({result, flags, std::move(name)});
        return result;
    }

private:
    static constexpr std::size_t UncollectedLimit = 4;

    // As a client collects an answer, and lets the object go.
    static void TakeBack(const TAnswer& answer) {
        if (AtomName(answer.Result) != answer.AtomName)
            return;
        IUnknown* object = nullptr;
        if (SUCCEEDED(Library().ObjectFromResult(answer.Result, __uuidof(IAccessible), answer.Flags,
                                                 reinterpret_cast<void**>(&object))) &&
            object)
            object->Release();
    }

    TNamedAccessible* FObject;
    std::deque<TAnswer> FUncollected;
};

std::unordered_map<HWND, std::unique_ptr<TBoxObject>>& BoxObjects() {
    static std::unordered_map<HWND, std::unique_ptr<TBoxObject>> objects;
    return objects;
}

} // namespace

LRESULT AnswerAccessibleObject(HWND box, WPARAM flags, const std::wstring& name) {
    const TAccessibilityLibrary& library = Library();
    if (!library.Loaded())
        return 0;
    std::unique_ptr<TBoxObject>& object = BoxObjects()[box];
    if (!object) {
        IAccessible* standard = nullptr;
        if (FAILED(library.CreateStandardObject(box, OBJID_CLIENT, __uuidof(IAccessible),
                                                reinterpret_cast<void**>(&standard)))) {
            BoxObjects().erase(box);
            return 0;
        }
        object = std::make_unique<TBoxObject>(standard, name);
    }
    return object->Answer(flags);
}

void ForgetAccessibleObject(HWND box) {
    BoxObjects().erase(box);
}
