// The SCORM package's page reports to its LMS (scorm.js), before the page's own script starts.
import { connect } from './scorm.js';

connect(window);
