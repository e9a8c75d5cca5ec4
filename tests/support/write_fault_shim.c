// A library preloaded into tvdispo (LD_PRELOAD) that fails one call of the
// C library made by the spreadsheet writer (libxlsxwriter and the zip
// library it writes through), the way a full disk or a broken medium fails
// it: the call returns its failure value, errno says "No space left on
// device" and a stream's error flag is set, as the C library itself does.
// Calls from anywhere else (the forms, the log, the console) go through
// untouched.
//
//   TVDISPO_FAULT_CALL=fwrite  the function to fail
//   TVDISPO_FAULT_AT=3         which of its calls from the writer (from 1)
//   TVDISPO_FAULT_COUNTS=path  at exit, "function count" lines: the calls
//                              from the writer that each function received
//   TVDISPO_FAULT_SIGNAL=15    instead of failing that call, send the process
//                              this signal before it (as a planner's kill
//                              would, at that moment), and append a byte to
//   TVDISPO_FAULT_AFTER=path   for each call of the writer that still follows
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <unistd.h>

enum call {
    call_fopen,
    call_fopen64,
    call_fdopen,
    call_tmpfile,
    call_open,
    call_fwrite,
    call_fputs,
    call_fputc,
    call_fprintf,
    call_fseek,
    call_fseeko64,
    call_ftell,
    call_ftello64,
    call_fflush,
    call_fread,
    call_fclose,
    call_remove,
    call_unlink,
    call_count
};

static const char* const call_names[call_count] = {
    "fopen", "fopen64",  "fdopen", "tmpfile",  "open",   "fwrite", "fputs",  "fputc",  "fprintf",
    "fseek", "fseeko64", "ftell",  "ftello64", "fflush", "fread",  "fclose", "remove", "unlink"};

static unsigned long calls[call_count];
static int after_signal = -1;  // the file of TVDISPO_FAULT_AFTER, once the signal is sent

// The real function of the C library behind a wrapper.
static void* real(const char* name) {
    return dlsym(RTLD_NEXT, name);
}

// True for a return address inside the writer's libraries.
static int from_writer(const void* address) {
    Dl_info info;
    if (dladdr(address, &info) == 0 || info.dli_fname == NULL)
        return 0;
    return strstr(info.dli_fname, "libxlsxwriter") != NULL ||
           strstr(info.dli_fname, "libminizip") != NULL;
}

// Counts a call from the writer; true when it is the one to fail, errno then
// set to the failure's reason.
static int fails(enum call which, const void* caller) {
    if (!from_writer(caller))
        return 0;
    if (after_signal >= 0)
        write(after_signal, "c", 1);
    unsigned long number = ++calls[which];
    const char* name = getenv("TVDISPO_FAULT_CALL");
    const char* at = getenv("TVDISPO_FAULT_AT");
    if (name == NULL || at == NULL || strcmp(name, call_names[which]) != 0 ||
        strtoul(at, NULL, 10) != number)
        return 0;
    const char* signal_number = getenv("TVDISPO_FAULT_SIGNAL");
    if (signal_number != NULL) {
        const char* after = getenv("TVDISPO_FAULT_AFTER");
        if (after != NULL)
            after_signal = open(after, O_WRONLY | O_CREAT | O_APPEND, 0600);
        raise(atoi(signal_number));
        return 0;
    }
    errno = ENOSPC;
    return 1;
}

// A write that failed marks its stream, as the C library's own failures do.
static void mark_failed(FILE* stream) {
    if (stream != NULL)
        stream->_flags |= _IO_ERR_SEEN;
    errno = ENOSPC;
}

__attribute__((destructor)) static void write_counts(void) {
    const char* path = getenv("TVDISPO_FAULT_COUNTS");
    if (path == NULL)
        return;
    FILE* (*open_file)(const char*, const char*) = real("fopen");
    FILE* counts = open_file(path, "w");
    if (counts == NULL)
        return;
    for (int which = 0; which < call_count; ++which)
        fprintf(counts, "%s %lu\n", call_names[which], calls[which]);
    fclose(counts);
}

#define CALLER __builtin_return_address(0)

FILE* fopen(const char* path, const char* mode) {
    if (fails(call_fopen, CALLER))
        return NULL;
    return ((FILE * (*)(const char*, const char*)) real("fopen"))(path, mode);
}

FILE* fopen64(const char* path, const char* mode) {
    if (fails(call_fopen64, CALLER))
        return NULL;
    return ((FILE * (*)(const char*, const char*)) real("fopen64"))(path, mode);
}

FILE* fdopen(int file, const char* mode) {
    if (fails(call_fdopen, CALLER))
        return NULL;
    return ((FILE * (*)(int, const char*)) real("fdopen"))(file, mode);
}

FILE* tmpfile(void) {
    if (fails(call_tmpfile, CALLER))
        return NULL;
    return ((FILE * (*)(void)) real("tmpfile"))();
}

int open(const char* path, int flags, ...) {
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list arguments;
        va_start(arguments, flags);
        mode = va_arg(arguments, mode_t);
        va_end(arguments);
    }
    if (fails(call_open, CALLER))
        return -1;
    return ((int (*)(const char*, int, ...))real("open"))(path, flags, mode);
}

size_t fwrite(const void* data, size_t size, size_t count, FILE* stream) {
    if (fails(call_fwrite, CALLER)) {
        mark_failed(stream);
        return 0;
    }
    return ((size_t(*)(const void*, size_t, size_t, FILE*))real("fwrite"))(data, size, count,
                                                                           stream);
}

int fputs(const char* text, FILE* stream) {
    if (fails(call_fputs, CALLER)) {
        mark_failed(stream);
        return EOF;
    }
    return ((int (*)(const char*, FILE*))real("fputs"))(text, stream);
}

int fputc(int character, FILE* stream) {
    if (fails(call_fputc, CALLER)) {
        mark_failed(stream);
        return EOF;
    }
    return ((int (*)(int, FILE*))real("fputc"))(character, stream);
}

// fprintf and its fortified form (what a library built with
// _FORTIFY_SOURCE calls) both count as fprintf.
static int formatted(const void* caller, FILE* stream, const char* format, va_list arguments) {
    if (fails(call_fprintf, caller)) {
        mark_failed(stream);
        return -1;
    }
    return vfprintf(stream, format, arguments);
}

int fprintf(FILE* stream, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    int written = formatted(CALLER, stream, format, arguments);
    va_end(arguments);
    return written;
}

int __fprintf_chk(FILE* stream, int flag, const char* format, ...) {
    (void)flag;
    va_list arguments;
    va_start(arguments, format);
    int written = formatted(CALLER, stream, format, arguments);
    va_end(arguments);
    return written;
}

int fseek(FILE* stream, long offset, int whence) {
    if (fails(call_fseek, CALLER)) {
        mark_failed(stream);
        return -1;
    }
    return ((int (*)(FILE*, long, int))real("fseek"))(stream, offset, whence);
}

int fseeko64(FILE* stream, off64_t offset, int whence) {
    if (fails(call_fseeko64, CALLER)) {
        mark_failed(stream);
        return -1;
    }
    return ((int (*)(FILE*, off64_t, int))real("fseeko64"))(stream, offset, whence);
}

long ftell(FILE* stream) {
    if (fails(call_ftell, CALLER))
        return -1;
    return ((long (*)(FILE*))real("ftell"))(stream);
}

off64_t ftello64(FILE* stream) {
    if (fails(call_ftello64, CALLER))
        return -1;
    return ((off64_t(*)(FILE*))real("ftello64"))(stream);
}

int fflush(FILE* stream) {
    if (fails(call_fflush, CALLER)) {
        mark_failed(stream);
        return EOF;
    }
    return ((int (*)(FILE*))real("fflush"))(stream);
}

size_t fread(void* data, size_t size, size_t count, FILE* stream) {
    if (fails(call_fread, CALLER)) {
        mark_failed(stream);
        errno = EIO;
        return 0;
    }
    return ((size_t(*)(void*, size_t, size_t, FILE*))real("fread"))(data, size, count, stream);
}

// A close whose last flush fails: the stream is closed all the same.
int fclose(FILE* stream) {
    int failed = fails(call_fclose, CALLER);
    int closed = ((int (*)(FILE*))real("fclose"))(stream);
    if (failed) {
        errno = ENOSPC;
        return EOF;
    }
    return closed;
}

int remove(const char* path) {
    if (fails(call_remove, CALLER)) {
        errno = EIO;
        return -1;
    }
    return ((int (*)(const char*))real("remove"))(path);
}

int unlink(const char* path) {
    if (fails(call_unlink, CALLER)) {
        errno = EIO;
        return -1;
    }
    return ((int (*)(const char*))real("unlink"))(path);
}
