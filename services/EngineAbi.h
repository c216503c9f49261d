/* The binary interface between the program and its engine plug-ins, one definition for both
   sides: the nine exports, the configuration block and the price records. 64-bit Linux only;
   every text is NUL-terminated UTF-8; the caller owns and zeroes every buffer and record. */
#ifndef VELUMIR_SERVICES_ENGINE_ABI_H
#define VELUMIR_SERVICES_ENGINE_ABI_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
#define ENGINE_ABI_ASSERT(condition, text) static_assert(condition, text)
extern "C" {
#else
#define ENGINE_ABI_ASSERT(condition, text) _Static_assert(condition, text)
#endif

/* What a plug-in marks its exports with; everything else of a plug-in stays hidden. */
#define ENGINE_EXPORT __attribute__((visibility("default")))

ENGINE_ABI_ASSERT(sizeof(void*) == 8, "the engine interface is laid out for 64-bit pointers");

/* The one result code that means success. */
enum { ENGINE_CODE_SUCCESS = 9000 };

/* No size crosses the interface: a plug-in keeps its answer, with the terminating zero, within
   its export's size, and every caller passes at least that much. */
enum {
  ENGINE_ANSWER_SIZE_F2 = 4096,
  ENGINE_ANSWER_SIZE_CHAT = 4096,
  ENGINE_ANSWER_SIZE_TRANSLATE = 10240,
  ENGINE_ANSWER_SIZE_API = 102400,
  ENGINE_ANSWER_SIZE_FREE = 102400,
  ENGINE_ANSWER_SIZE_VERSION = 128
};

enum { ENGINE_PROMPT_SLOTS = 10, ENGINE_TAG_SIZE = 32, ENGINE_KEY_SIZE = 512 };

/* Zeroed and filled by the caller; the plug-in writes cost, charCount and engineTag. */
typedef struct TranslateConfig {
  char key[ENGINE_KEY_SIZE];       /* access key of the service; empty when none */
  char model[ENGINE_KEY_SIZE];     /* model name; empty lets the plug-in choose */
  double price;                    /* per 1000 characters; 0 means the plug-in's default */
  uint64_t reserved1032;           /* zero, not read */
  double cost;                     /* out: cost of the call */
  int32_t reserved1048;            /* zero, not read */
  int32_t charCount;               /* out: characters charged */
  char engineTag[ENGINE_TAG_SIZE]; /* out: model or service used; empty when none */
  const char* prompts[ENGINE_PROMPT_SLOTS]; /* prompt texts, null when not given */
} TranslateConfig;

ENGINE_ABI_ASSERT(offsetof(TranslateConfig, key) == 0, "key");
ENGINE_ABI_ASSERT(offsetof(TranslateConfig, model) == 512, "model");
ENGINE_ABI_ASSERT(offsetof(TranslateConfig, price) == 1024, "price");
ENGINE_ABI_ASSERT(offsetof(TranslateConfig, reserved1032) == 1032, "gap at 1032");
ENGINE_ABI_ASSERT(offsetof(TranslateConfig, cost) == 1040, "cost");
ENGINE_ABI_ASSERT(offsetof(TranslateConfig, reserved1048) == 1048, "gap at 1048");
ENGINE_ABI_ASSERT(offsetof(TranslateConfig, charCount) == 1052, "charCount");
ENGINE_ABI_ASSERT(offsetof(TranslateConfig, engineTag) == 1056, "engineTag");
ENGINE_ABI_ASSERT(offsetof(TranslateConfig, prompts) == 1088, "prompts");
ENGINE_ABI_ASSERT(sizeof(TranslateConfig) == 1168, "TranslateConfig size");

/* Input of Translate_GetInfo. */
typedef struct TranslateInfoIn {
  const char* text;  /* the text to price */
  int32_t extra;     /* the source language number, handed to Translate_GetTransCount */
  int32_t reserved12; /* zero */
  double* balance;   /* lowered by costRounded */
  double price;      /* per 1000 characters; 0 means the plug-in's default */
} TranslateInfoIn;

ENGINE_ABI_ASSERT(offsetof(TranslateInfoIn, text) == 0, "text");
ENGINE_ABI_ASSERT(offsetof(TranslateInfoIn, extra) == 8, "extra");
ENGINE_ABI_ASSERT(offsetof(TranslateInfoIn, reserved12) == 12, "gap at 12");
ENGINE_ABI_ASSERT(offsetof(TranslateInfoIn, balance) == 16, "balance");
ENGINE_ABI_ASSERT(offsetof(TranslateInfoIn, price) == 24, "price");
ENGINE_ABI_ASSERT(sizeof(TranslateInfoIn) == 32, "TranslateInfoIn size");

/* Output of Translate_GetInfo. */
typedef struct TranslateInfoOut {
  int32_t charCount;   /* characters of the text */
  int32_t affordable;  /* of those, how many the balance pays for */
  double cost;         /* cost of the whole text */
  double costRounded;  /* cost of the affordable characters, 3 decimals; 0 when none */
  double remaining;    /* balance minus costRounded */
} TranslateInfoOut;

ENGINE_ABI_ASSERT(offsetof(TranslateInfoOut, charCount) == 0, "charCount");
ENGINE_ABI_ASSERT(offsetof(TranslateInfoOut, affordable) == 4, "affordable");
ENGINE_ABI_ASSERT(offsetof(TranslateInfoOut, cost) == 8, "cost");
ENGINE_ABI_ASSERT(offsetof(TranslateInfoOut, costRounded) == 16, "costRounded");
ENGINE_ABI_ASSERT(offsetof(TranslateInfoOut, remaining) == 24, "remaining");
ENGINE_ABI_ASSERT(sizeof(TranslateInfoOut) == 32, "TranslateInfoOut size");

/* The exports. Language numbers: 1 English, 2 Chinese, 3 Japanese, 4 Korean, 5 German,
   6 French, 7 Spanish, 8 Italian, 9 Russian, 10 Portuguese, 30 Turkish, 34 Arabic. */
ENGINE_EXPORT uint16_t EnterDLL_Translate(const char* text, char* answer, int32_t srcLang,
                                          int32_t dstLang, TranslateConfig* config);
/* Charged to the account balance. */
ENGINE_EXPORT uint16_t EnterDLL_TranslateApi(const char* text, char* answer, int32_t srcLang,
                                             int32_t dstLang, TranslateConfig* config);
/* Charged to gift traffic. */
ENGINE_EXPORT uint16_t EnterDLL_TranslateFree(const char* text, char* answer, int32_t srcLang,
                                              int32_t dstLang, TranslateConfig* config);
/* The default engine; may read more prompt slots. */
ENGINE_EXPORT uint16_t EnterDLL_TranslateF2(const char* text, char* answer, int32_t srcLang,
                                            int32_t dstLang, TranslateConfig* config);
ENGINE_EXPORT uint16_t EnterDLL_Chat(const char* text, char* answer, TranslateConfig* config);
/* Characters of the text; the second argument is not used. */
ENGINE_EXPORT int32_t Translate_GetTransCount(const char* text, int32_t unused);
ENGINE_EXPORT uint16_t Translate_GetVersion(char* buffer);
/* Characters the balance pays for, at most INT32_MAX. */
ENGINE_EXPORT int32_t Translate_GetWordsByPrice(double balance, double price);
ENGINE_EXPORT uint16_t Translate_GetInfo(TranslateInfoIn* in, TranslateInfoOut* out);

/* The same, as the program binds them. */
typedef uint16_t (*EngineTranslateProc)(const char*, char*, int32_t, int32_t, TranslateConfig*);
typedef uint16_t (*EngineChatProc)(const char*, char*, TranslateConfig*);
typedef int32_t (*EngineTransCountProc)(const char*, int32_t);
typedef uint16_t (*EngineVersionProc)(char*);
typedef int32_t (*EngineWordsByPriceProc)(double, double);
typedef uint16_t (*EngineInfoProc)(TranslateInfoIn*, TranslateInfoOut*);

#ifdef __cplusplus
}
#endif

#undef ENGINE_ABI_ASSERT

#endif
