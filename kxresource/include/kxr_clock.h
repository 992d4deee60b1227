/*
 * kxr_clock.h - the date and time that the library shows as its build stamp
 * (in kxrGetVersion and in the header line of every .kxr file).
 *
 * By default the stamp is the time the library was compiled. Tests and
 * reproducible tools install a clock of their own.
 */
#ifndef KXR_CLOCK_H
#define KXR_CLOCK_H

#include <time.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Fills the broken-down time to show (tm_year, tm_mon, tm_mday, tm_hour,
 * tm_min, tm_sec are read). */
typedef void (*KXRClock)(struct tm* out);

/* Null goes back to the compile time. */
void kxrSetClock(KXRClock clock);

#ifdef __cplusplus
}
#endif

#endif /* KXR_CLOCK_H */
