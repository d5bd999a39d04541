#include "platform/JpegDecoder.h"

#include "Exception.h"
#include "platform/PictureKinds.h"

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
#include <string>
#include <type_traits>

// libjpeg reports a fatal error by calling error_exit, which must not return. Throwing from there
// would unwind through libjpeg's C frames, which are not built for it, so error_exit longjmps
// instead, and only as far as the nearest of the Guarded... functions below. Each of those calls
// libjpeg after its setjmp; between that setjmp and the longjmp lie only its own frame, libjpeg's
// and ErrorExit's, and none of them holds an object with a destructor. So the jump skips no
// destructor, which is the condition the language sets for a setjmp/longjmp pair.
// DecodeJpegRows, which owns the decompressor, learns of the failure from the return value and
// throws from its own C++ frame.

namespace {

// The kind registers itself from a static initialiser, before main runs, on purpose: the Help and
// About windows load their logo while they are created, and nothing in the program main registers
// picture kinds. Linking this object straight into every program keeps the initialiser in
// (src/platform/CMakeLists.txt).
[[maybe_unused]] const bool Registered = [] {
    RegisterPictureKind("jpeg", "JPEG Image File", &DecodeJpegRows);
    RegisterPictureKind("jpg", "JPEG Image File", &DecodeJpegRows);
    return true;
}();

struct TErrorManager {
    jpeg_error_mgr Base; // first, so that libjpeg's pointer to it is a pointer to the whole
    std::jmp_buf Jump;
    char Message[JMSG_LENGTH_MAX];
};
static_assert(std::is_standard_layout_v<TErrorManager>);

[[noreturn]] void ErrorExit(j_common_ptr info) {
    auto* errors = reinterpret_cast<TErrorManager*>(info->err);
    errors->Base.format_message(info, errors->Message);
    std::longjmp(errors->Jump, 1);
}

// Warnings (level -1) mark damaged data, which libjpeg would otherwise paper over; they end the
// decoding like errors do. Trace messages (levels above 0) are dropped.
void EmitMessage(j_common_ptr info, int level) {
    if (level < 0)
        ErrorExit(info);
}

bool GuardedStart(jpeg_decompress_struct& info, TErrorManager& errors,
                  std::span<const unsigned char> data, J_COLOR_SPACE colorSpace) {
    if (setjmp(errors.Jump) != 0)
        return false;
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data.data(), static_cast<unsigned long>(data.size()));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = colorSpace;
    jpeg_start_decompress(&info);
    return true;
}

bool GuardedReadRows(jpeg_decompress_struct& info, TErrorManager& errors, TPixelRows rows) {
    if (setjmp(errors.Jump) != 0)
        return false;
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = rows.First + info.output_scanline * rows.Stride;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    return true;
}

// Frees whatever libjpeg allocated, also after a failure half-way; libjpeg allows destroying a
// decompressor that was zeroed but never created.
class TDecompressor {
public:
    TDecompressor() {
        FInfo.err = jpeg_std_error(&FErrors.Base);
        FErrors.Base.error_exit = ErrorExit;
        FErrors.Base.emit_message = EmitMessage;
    }
    ~TDecompressor() { jpeg_destroy_decompress(&FInfo); }
    TDecompressor(const TDecompressor&) = delete;
    TDecompressor& operator=(const TDecompressor&) = delete;

    jpeg_decompress_struct& Info() { return FInfo; }
    TErrorManager& Errors() { return FErrors; }

    [[noreturn]] void Fail() const {
        throw Exception(std::string("Invalid JPEG picture: ") + FErrors.Message);
    }

private:
    TErrorManager FErrors{};
    jpeg_decompress_struct FInfo{};
};

} // namespace

void DecodeJpegRows(std::span<const unsigned char> data, TPixelOrder order,
                    const TAllocateRows& allocate) {
    TDecompressor decompressor;
    auto& info = decompressor.Info();
    if (!GuardedStart(info, decompressor.Errors(), data,
                      order == TPixelOrder::Rgb ? JCS_RGB : JCS_EXT_BGR))
        decompressor.Fail();
    const TPixelRows rows =
        allocate(static_cast<int>(info.output_width), static_cast<int>(info.output_height));
    if (!GuardedReadRows(info, decompressor.Errors(), rows))
        decompressor.Fail();
}
