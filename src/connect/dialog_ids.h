/* The numbers of the setup and prompt dialogs' templates, controls and strings. Shared with
   resources/dialogs.rc, whose resource compiler reads only preprocessor lines: hence the
   #defines. */
#ifndef CORVANT_CONNECT_DIALOG_IDS_H
#define CORVANT_CONNECT_DIALOG_IDS_H

/* Templates */
#define IDD_SETUP 1001          /* data source setup: name, data path, temporary files */
#define IDD_CONNECT 1003        /* connect prompt: user ID and password */
#define IDD_CONNECT_PATH 1004   /* connect prompt of a driver-only string: and the data path */

/* Setup dialog controls */
#define IDC_DSN_NAME 400
#define IDC_DSN_NAME_LABEL 401
#define IDC_USE_DATA_PATH 402
#define IDC_DATA_PATH 403

/* Connect prompt controls */
#define IDC_USER_ID 402
#define IDC_PASSWORD 403
#define IDC_PROMPT_DATA_PATH 404

/* Strings of the warning shown when a data source cannot be written */
#define IDS_WRITE_FAILED_TITLE 500
#define IDS_WRITE_FAILED_TEXT 501   /* %s stands for the data source name */

#endif
