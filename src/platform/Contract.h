#pragma once

#include "platform/Application.h"

#include <concepts>
#include <string>
#include <type_traits>

// What the interface promises of every backend, as concepts over the classes and functions a
// backend defines. Contract.cpp asserts each of them for the backend being built, so a peer or a
// type that one backend lacks or spells differently fails that backend's build with a message
// that names it, whether or not src/app happens to use it yet. The members that the interface
// declares itself (the controls', the form's and the application object's, SetFont,
// StartupShowCommand, ProgramFileName, ShowStartupFailure) need no concept: a backend that
// leaves one out fails at link time, naming it.
namespace Contract {

// Made on a parent at designed bounds under a layout name.
template <class T>
concept PlacedControl = std::derived_from<T, TWinControl> &&
    std::constructible_from<T, TWinControl*, const std::string&, const TRect&>;

template <class T>
concept Edit = PlacedControl<T> &&
    requires(T& box, const T& constBox, const std::string& text, TColor color) {
    { constBox.Text() } -> std::same_as<std::string>;
    box.SetText(text);
    box.SetColor(color);
    box.SetAccessibleName(text);
};

template <class T>
concept ApplicationObject = std::derived_from<T, TApplicationPeer> &&
    std::default_initializable<T> && std::same_as<decltype(T::LoopOutlivesMain), const bool>;

// A backend's peer: the toolkit's part of one of the interface's classes.
template <class TPeer, class TBase>
concept Peer = std::derived_from<TPeer, TBase> && !std::is_final_v<TPeer>;

template <class T>
concept Toolkit = std::constructible_from<T, char**>;

} // namespace Contract
