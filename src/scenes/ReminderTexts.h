#pragma once

class PushNotification;

// The reminders' four text pools, as the scene sets them.
void FillReminderTexts(PushNotification& push);
