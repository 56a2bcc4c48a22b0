#include "jpeg_coded_data.h"

// jpeglib.h needs FILE and size_t declared before it.
#include <csetjmp>
#include <cstdio>

// jerror.h after jpeglib.h: its list of messages depends on jconfig.h's
// settings, which only jpeglib.h includes.
#include <jpeglib.h>

#include <jerror.h>

#include "stop_request.h"

namespace {

// libjpeg's error manager first, so that the library's pointer to it is one
// to the whole.
struct Errors {
    jpeg_error_mgr manager;
    jmp_buf stop;
};

[[noreturn]] void Stop(j_common_ptr info)
{
    longjmp(reinterpret_cast<Errors*>(info->err)->stop, 1);
}

// The warnings that say the coded data ran out (a marker where a scan still
// needed data, or the end of the bytes, where libjpeg would make up the
// rest) or is damaged (where libjpeg would guess on). The decode stops
// there. Other warnings (bytes before a marker, a progression out of order,
// an unknown JFIF revision) leave the picture as djpeg shows it; they and
// the trace are left unsaid.
void Message(j_common_ptr info, int level)
{
    if (level >= 0)
        return;
    switch (info->err->msg_code) {
    case JWRN_HIT_MARKER:
    case JWRN_JPEG_EOF:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_ARITH_BAD_CODE:
    case JWRN_MUST_RESYNC:
        Stop(info);
    default:
        break;
    }
}

void Quiet(j_common_ptr) {}

// Called by libjpeg at least once a scan as it works through the data.
void Progress(j_common_ptr info)
{
    // A stop signal fails the check at once; ending the run is left to the
    // start-up, outside libjpeg.
    if (PlatformStopRequested())
        Stop(info);
    const auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
    const uint64_t scans = static_cast<uint64_t>(decompress->input_scan_number);
    if (scans > kMaxJpegScans ||
        scans * decompress->image_width * decompress->image_height > kMaxJpegScanPixels)
        Stop(info);
}

// Creates the decompressor and reads every scanline into one row from
// libjpeg's own pool. The jump target is set before the creation, whose
// allocations can fail as well as any later step's; an error or a shortage
// jumps back here, and the caller destroys what was made.
bool DecodeAll(jpeg_decompress_struct& info, Errors& errors, jpeg_progress_mgr& progress, const uint8_t* data,
               size_t size, bool ownEndMarker)
{
    if (setjmp(errors.stop))
        return false;
    jpeg_create_decompress(&info);
    // libjpeg-turbo has no backing store: a picture whose coefficients
    // need more than this fails at the start of the decode.
    info.mem->max_memory_to_use = kMaxJpegDecodeMemory;
    info.progress = &progress;
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK)
        return false;
    // Arithmetic coding lets the data stop before its end: encoders leave
    // the trailing zero bytes out, and at a marker the decoder reads zeros
    // on without a word. Data cut anywhere decodes as a whole picture of
    // something else, so only the file's own end marker can vouch for it.
    if (info.arith_code && !ownEndMarker)
        return false;
    // Every coefficient is still decoded, but the picture comes out at an
    // eighth of its size, each block's mean alone.
    info.scale_num = 1;
    info.scale_denom = 8;
    if (!jpeg_start_decompress(&info))
        return false;
    JSAMPARRAY row = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                              info.output_width * info.output_components, 1);
    while (info.output_scanline < info.output_height)
        if (jpeg_read_scanlines(&info, row, 1) != 1)
            return false;
    return jpeg_finish_decompress(&info);
}

}  // namespace

bool JpegCodedDataWhole(const uint8_t* data, size_t size, bool ownEndMarker)
{
    jpeg_decompress_struct info;
    Errors errors;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = Stop;
    errors.manager.emit_message = Message;
    errors.manager.output_message = Quiet;
    jpeg_progress_mgr progress = {};
    progress.progress_monitor = Progress;
    // Destroying is safe after a failed creation too: libjpeg clears the
    // memory manager's pointer before its first step that can fail.
    const bool whole = DecodeAll(info, errors, progress, data, size, ownEndMarker);
    jpeg_destroy_decompress(&info);
    return whole;
}
