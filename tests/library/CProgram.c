/* The C API from C: the header compiles as C89 with every warning an error
 * (see CMakeLists.txt), and a round of its calls works from a C program. */
#include "velmora/velmora.h"

#include <stdio.h>
#include <string.h>

/* Counted by check; main turns any failure into exit status 1. */
static int failures = 0;

/* Reports a failure and goes on, so one run shows every check that fails. The library's message is
   printed beside it. */
static void check(int passed, const char* what) {
    if (!passed) {
        fprintf(stderr, "FAILED: %s (%s)\n", what, velmora_last_error());
        ++failures;
    }
}

int main(void) {
    velmora_converter* converter = NULL;
    char buffer[32];
    size_t length = 0;
    char* allocated = NULL;
    /* "Жаба" in UTF-8. */
    const char* text = "\xD0\x96\xD0\xB0\xD0\xB1\xD0\xB0";

    /* The shortest version of three numbers, such as 0.0.0, has 5 characters. */
    check(strlen(velmora_version()) >= 5, "velmora_version");
    check(velmora_converter_new(NULL, VELMORA_OFFICIAL, &converter) == VELMORA_OK,
          "velmora_converter_new");
    /* The status is tested first, so the buffer is compared after success alone. */
    check(velmora_convert(converter, text, strlen(text), buffer, sizeof buffer, &length) ==
                  VELMORA_OK &&
              strcmp(buffer, "Zhaba") == 0 && length == 5,
          "velmora_convert");
    /* Capacity 3 leaves two bytes before the NUL, "Zh", while the length still tells the full 5. */
    check(velmora_convert(converter, text, strlen(text), buffer, 3, &length) ==
                  VELMORA_BUFFER_TOO_SMALL &&
              strcmp(buffer, "Zh") == 0 && length == 5,
          "velmora_convert into a small buffer");
    check(velmora_convert_alloc(converter, text, strlen(text), &allocated, &length) == VELMORA_OK &&
              strcmp(allocated, "Zhaba") == 0,
          "velmora_convert_alloc");
    velmora_free(allocated);
    velmora_converter_free(converter);
    /* The variable still holds the pointer freed above, so the failing call itself must set it to
       null. Otherwise the free below would release it twice. */
    check(velmora_converter_new(NULL, 0x100u, &converter) == VELMORA_INVALID_ARGUMENT &&
              converter == NULL && strlen(velmora_last_error()) > 0,
          "an unknown flag");
    velmora_converter_free(converter);
    if (failures == 0) {
        printf("OK\n");
    }
    return failures == 0 ? 0 : 1;
}
