/*
 * slv.h: the C interface of the slv mixed-integer solver library.
 *
 * An environment (SLVENVptr) holds the parameters and the four message
 * channels: results, warning, error and log. A problem object (SLVLPptr)
 * belongs to one environment and holds one model with its last solution.
 * Every line the library writes goes through a channel; a channel writes to
 * its destinations, and a new environment has none, so it is silent until the
 * screen indicator SLV_PARAM_SCRIND is set to 1, which makes standard output
 * (the stdio stream `stdout`) a destination of results, warning and error.
 *
 * Every function that returns an int status returns 0 on success and one of
 * the SLV_ERR_ codes below on failure. A failure is reported once, as one
 * line on the error channel: "SLV error NNNN: <message>". A null or rejected
 * environment handle fails with SLV_ERR_NO_ENVIRONMENT and writes nothing,
 * since there is no channel to write to.
 *
 * The library keeps no hidden global state: all state lives in the handles.
 * Handles are not thread-safe; use one environment per thread.
 */
#ifndef SLV_H
#define SLV_H

#ifdef __cplusplus
extern "C" {
#endif

typedef struct SLVenv *SLVENVptr; /* an environment */
typedef struct SLVlp *SLVLPptr;   /* a problem object */

/* ---- Parameters -------------------------------------------------------- */

/* Screen indicator, integer: 0 (default) no screen output; 1 results,
 * warnings and errors go to standard output. */
#define SLV_PARAM_SCRIND 1035

/* ---- Solution status, as returned by SLVgetstat ------------------------ */

#define SLV_STAT_NONE             0 /* no optimization has ended on this problem */
#define SLV_STAT_OPTIMAL          1 /* optimal integer solution found and proven */
#define SLV_STAT_INFEASIBLE       2 /* proven to have no integer solution */
#define SLV_STAT_UNBOUNDED        3 /* the relaxation is unbounded */
#define SLV_STAT_LIMIT_FEASIBLE   4 /* stopped at a limit with an integer solution */
#define SLV_STAT_LIMIT_INFEASIBLE 5 /* stopped at a limit before any integer solution */
#define SLV_STAT_ABORTED          6 /* the optimizer failed and gave no result */

/* ---- Error codes ------------------------------------------------------- */

/* Handles and arguments */
#define SLV_ERR_NO_ENVIRONMENT    1001 /* null or invalid environment; nothing is written */
#define SLV_ERR_NO_PROBLEM        1002 /* null or invalid problem object */
#define SLV_ERR_NULL_POINTER      1003 /* a required pointer argument is null */
#define SLV_ERR_NO_MEMORY         1004 /* memory ran out */
#define SLV_ERR_BAD_ARGUMENT      1005 /* an argument value is invalid (a negative store size) */
#define SLV_ERR_INTERNAL          1006 /* an unexpected internal failure */
/* Parameters */
#define SLV_ERR_BAD_PARAM_NUMBER  1101 /* no parameter has that number */
#define SLV_ERR_PARAM_OUT_OF_RANGE 1102 /* the value is outside the parameter's range */
/* Reading a model */
#define SLV_ERR_FILE_OPEN         1201 /* the file cannot be opened or read */
#define SLV_ERR_FILE_TYPE         1202 /* unknown file type */
#define SLV_ERR_FILE_FORMAT       1203 /* the file is not a valid model in that format */
#define SLV_ERR_FILE_TOO_LARGE    1204 /* the model exceeds the library's size limits */
/* Optimizing */
#define SLV_ERR_NOT_MIP           1301 /* the problem has no column types: not a MIP */
#define SLV_ERR_MODEL_UNSUPPORTED 1302 /* the model holds a construct the optimizer cannot take */
#define SLV_ERR_OPTIMIZER_FAILED  1303 /* the optimizer stopped abnormally */
/* Queries */
#define SLV_ERR_NO_SOLUTION       1401 /* no solution exists */
#define SLV_ERR_INDEX_RANGE       1402 /* an index is outside the problem's columns */
#define SLV_ERR_NO_NAMES          1403 /* the problem has no column names */
#define SLV_ERR_NEGATIVE_SURPLUS  1404 /* the name store is too small */

/* ---- Functions --------------------------------------------------------- */

/* Opens a new environment: screen indicator 0, no channel destinations.
 * Writes 0 into *status_p on success, a non-zero code otherwise (status_p may
 * be null). Returns the environment, or null on failure. Prints nothing. */
SLVENVptr SLVopenenv(int *status_p);

/* Sets integer parameter whichparam of env to newvalue. Returns 0, or
 * SLV_ERR_BAD_PARAM_NUMBER / SLV_ERR_PARAM_OUT_OF_RANGE with one error line.
 * Prints nothing on success. */
int SLVsetintparam(SLVENVptr env, int whichparam, int newvalue);

/* Creates an empty problem object named probname_str in env: no rows, no
 * columns, no names, no column types. Writes 0 into *status_p on success, the
 * error code otherwise (status_p may be null). Returns the problem object, or
 * null on failure (with one error line when env is valid). */
SLVLPptr SLVcreateprob(SLVENVptr env, int *status_p, const char *probname_str);

/* Reads the model in filename_str into lp, replacing what lp held. The file
 * type "lp" (in any case) selects the LP format; the file is opened as named
 * and, only when that open or its first read fails, with ".lp" appended.
 * A name that exists but cannot be read, or is no regular file (a directory,
 * a pipe, a device), counts as missing.
 * When neither name can be opened: SLV_ERR_FILE_OPEN and one error line for
 * each, the given name first; when the ".lp" name opens, nothing is said
 * about the first. A file above 1 GiB is refused (SLV_ERR_FILE_TOO_LARGE). A
 * format error is one line, the reader's, naming the file's line and column
 * (SLV_ERR_FILE_FORMAT). On any failure lp is left unchanged.
 * Warnings about accepted but irregular content go to the warning channel.
 * A model with no integer, binary, semi-continuous or semi-integer column, no
 * special ordered set, no indicator, no lazy constraint and no user cut is
 * loaded as a continuous problem, without column types. Returns 0 or the
 * error code. */
int SLVreadcopyprob(SLVENVptr env, SLVLPptr lp, const char *filename_str,
                    const char *filetype_str);

/* Returns the number of columns of lp: 0 for an empty problem object and
 * for an invalid handle. Prints nothing. */
int SLVgetnumcols(SLVENVptr env, SLVLPptr lp);

/* Runs the mixed-integer optimizer on lp to its end. Its progress log goes to
 * the results channel and its warnings to the warning channel. Returns 0
 * whenever an optimization ended, whatever its outcome, which it records as
 * the solution status; the best integer solution found is kept for the
 * queries. A problem without column types is refused (SLV_ERR_NOT_MIP, one
 * error line) and its status left as it was; so is a model the optimizer
 * cannot take (SLV_ERR_MODEL_UNSUPPORTED). An optimizer that stops abnormally
 * gives SLV_ERR_OPTIMIZER_FAILED, one error line and status SLV_STAT_ABORTED. */
int SLVmipopt(SLVENVptr env, SLVLPptr lp);

/* Returns the solution status of lp (an SLV_STAT_ code), or 0 for an invalid
 * handle. Prints nothing and changes nothing. */
int SLVgetstat(SLVENVptr env, SLVLPptr lp);

/* Writes the objective value of the best integer solution into *objval_p, in
 * the model's own sense and with the objective's constant term. Returns 0, or
 * SLV_ERR_NO_SOLUTION with one error line and *objval_p untouched. */
int SLVgetobjval(SLVENVptr env, SLVLPptr lp, double *objval_p);

/* Writes the values of columns begin..end (inclusive) of the best integer
 * solution into x[0..end-begin]. Needs begin >= 0 and end <= numcols - 1;
 * end < begin is accepted and writes nothing. Returns 0, or
 * SLV_ERR_NO_SOLUTION / SLV_ERR_INDEX_RANGE with one error line and x
 * untouched. x must hold end - begin + 1 doubles; the library cannot check. */
int SLVgetx(SLVENVptr env, SLVLPptr lp, double *x, int begin, int end);

/* Writes the names of columns begin..end (inclusive) into namestore, back to
 * back, each followed by a zero byte, and into name[k] a pointer to the name
 * of column begin + k. *surplus_p is set to 0 before any check, then to
 * storespace less the bytes used. When the names need more than storespace
 * bytes, exactly the first storespace bytes of that layout are written, the
 * pointers of the names that begin inside the store are set, *surplus_p is
 * the negative shortfall and SLV_ERR_NEGATIVE_SURPLUS is returned with one
 * error line. Returns SLV_ERR_NO_NAMES (one line) for a problem without
 * columns, SLV_ERR_INDEX_RANGE for a range outside the columns (begin < 0 or
 * end > numcols - 1; end < begin writes nothing and leaves the surplus at
 * storespace), SLV_ERR_BAD_ARGUMENT for a negative storespace. A shortfall
 * beyond the range of int gives the surplus INT_MIN. */
int SLVgetcolname(SLVENVptr env, SLVLPptr lp, char **name, char *namestore,
                  int storespace, int *surplus_p, int begin, int end);

#ifdef __cplusplus
}
#endif

#endif /* SLV_H */
