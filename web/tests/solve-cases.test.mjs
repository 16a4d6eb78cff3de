// The solve problems every front end shares, in Chromium.
import { testSharedProblems } from './solve-cases.mjs';

testSharedProblems('chromium');
