#pragma once

// The one place that names the backend of the windowing layer. CMake's SUMAREL_BACKEND chooses it
// and gives every target that links the layer one definition, SUMAREL_BACKEND_QT,
// SUMAREL_BACKEND_WIN32 or SUMAREL_BACKEND_WEB; the interface headers include the backend's
// counterpart of themselves through SUMAREL_BACKEND_HEADER, so the sources built and the headers
// seen never disagree.
#if defined(SUMAREL_BACKEND_QT)
#define SUMAREL_BACKEND_HEADER(file) <platform/qt/file>
#elif defined(SUMAREL_BACKEND_WIN32)
#define SUMAREL_BACKEND_HEADER(file) <platform/win32/file>
#elif defined(SUMAREL_BACKEND_WEB)
#define SUMAREL_BACKEND_HEADER(file) <platform/web/file>
#else
#error "No backend of the windowing layer chosen: link sumarel_platform, which defines one"
#endif
