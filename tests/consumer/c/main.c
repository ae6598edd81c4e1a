/* A C program of someone else's, built against an installed libvelmora with
 * pkg-config (tests/package/consumer.sh): converts its argument and prints
 * the result. */
#include <stdio.h>
#include <string.h>
#include <velmora/velmora.h>

int main(int argc, char** argv) {
    velmora_converter* converter = NULL;
    char* latin = NULL;
    size_t length = 0;
    if (argc != 2) {
        fprintf(stderr, "usage: consumer <Cyrillic>\n");
        return 2;
    }
    if (velmora_converter_new(NULL, VELMORA_OFFICIAL, &converter) != VELMORA_OK ||
        velmora_convert_alloc(converter, argv[1], strlen(argv[1]), &latin, &length) != VELMORA_OK) {
        fprintf(stderr, "consumer: %s\n", velmora_last_error());
        velmora_converter_free(converter);
        return 1;
    }
    printf("%s\n%s\n", velmora_version(), latin);
    velmora_free(latin);
    velmora_converter_free(converter);
    return 0;
}
